// The Options dialog: the four settings, each number checked against its
// range one field at a time, saved only when all of them pass.  The arrows
// beside the fields step by fixed amounts and refuse, with a beep, any step
// that would leave the range.
#include <cstdio>

#include "colony/settings.h"
#include "colony/state.h"
#include "dialogs/dialogs.h"
#include "shell/messages.h"

// One number of the dialog: its edit control, the scroll bar that steps it, and its limits. OnOk
// picks rows by position (roaches, speed, wander), while OnArrow finds them by scroll bar id, so
// the order of FIELDS matters to OnOk.
struct OptionField {
    int edit;
    int scroll;
    UINT minimum;
    UINT maximum;
    UINT step;
    UINT belowMessage;
    UINT aboveMessage;
};

// clang-format off
static const OptionField FIELDS[] = {
    // edit       scroll bar          min  max    step belowMessage             aboveMessage
    {IDC_ROACHES, IDC_ROACHES_SCROLL,  1,    10,   1, IDS_TOO_FEW_ROACHES_SET, IDS_TOO_MANY_ROACHES_SET},
    {IDC_SPEED,   IDC_SPEED_SCROLL,   10, 30000,  20, IDS_DELAY_TOO_SHORT,     IDS_DELAY_TOO_LONG},
    {IDC_WANDER,  IDC_WANDER_SCROLL,   0, 30000, 100, IDS_DELAY_TOO_SHORT,     IDS_DELAY_TOO_LONG},
};
// clang-format on
static_assert(sizeof FIELDS / sizeof FIELDS[0] == 3, "one row per number of the dialog");

void OpenOptionsDialog() {
    FARPROC procedure = MakeProcInstance(OPTIONSDLGPROC, appInstance);
    DialogBox(appInstance, "OPTSDLG", mainWindow, procedure);
    FreeProcInstance(procedure);
}

int CheckRange(UINT value, UINT minimum, UINT maximum, BOOL report, HWND dialog, int controlId,
               UINT belowMessage, UINT aboveMessage) {
    UINT bound;
    UINT message;
    if (value < minimum) {
        bound = minimum;
        message = belowMessage;
    } else if (value > maximum) {
        bound = maximum;
        message = aboveMessage;
    } else {
        return 1;
    }
    // The arrows come here with report 0: the field keeps its old value. OK asks for the full
    // report, which names the bound crossed and puts it into the field, so 45 roaches become 10
    // and a second OK passes.
    if (!report) {
        MessageBeep(0);
        return 0;
    }
    // Room for five digits and the terminator, enough for the largest bound, 30000.
    char text[6];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(bound));
    ShowMessage(dialog, message, text, MB_OK | MB_ICONINFORMATION);
    SetDlgItemInt(dialog, controlId, bound, FALSE);
    return 0;
}

// Reads one field for OK; false (after a beep or a box) when it is not a
// number in range.
static bool ReadField(HWND hDlg, const OptionField& field, UINT* value) {
    BOOL translated;
    *value = GetDlgItemInt(hDlg, field.edit, &translated, FALSE);
    // An empty or non-numeric field also reads as 0, which is a valid wander interval, so only
    // this flag tells the two apart.
    if (!translated) {
        MessageBeep(0);
        return false;
    }
    return CheckRange(*value, field.minimum, field.maximum, 1, hDlg, field.edit, field.belowMessage,
                      field.aboveMessage) != 0;
}

// Reads all three fields before it changes a setting, so a refused field leaves the globals as
// they were and the dialog open. Reading stops at the first refusal, so the user sees one message
// at a time.
static void OnOk(HWND hDlg) {
    UINT roaches, speed, wander;
    if (!ReadField(hDlg, FIELDS[0], &roaches)) return;
    if (!ReadField(hDlg, FIELDS[1], &speed)) return;
    if (!ReadField(hDlg, FIELDS[2], &wander)) return;
    // Only the default changes here; roachCount, the number of roaches now running, is left alone.
    defaultRoachCount = roaches;
    roachSpeed = speed;
    wanderInterval = wander;
    minimizeOnStart = SendDlgItemMessage(hDlg, IDC_MINIMIZE, BM_GETCHECK, 0, 0) != 0 ? 1 : 0;
    // A failed save is reported, but the new settings stay in force for this run and the dialog
    // still closes.
    if (!SaveSettings()) {
        char why[MESSAGE_LENGTH + 1];
        GetProfileErrorText(why, sizeof why);
        ShowMessage(hDlg, IDS_SETTINGS_NOT_SAVED, why, MB_OK | MB_ICONINFORMATION);
    }
    EndDialog(hDlg, 0);
}

static void OnArrow(HWND hDlg, WPARAM code, LPARAM lParam) {
    // The high word of lParam is the scroll bar's window; its control id leads to the row in
    // FIELDS.
    int id = GetWindowWord(static_cast<HWND>(HIWORD(lParam)), GWW_ID);
    const OptionField* field = nullptr;
    for (const OptionField& f : FIELDS)
        if (f.scroll == id) field = &f;
    if (field == nullptr) return;
    BOOL translated;
    UINT value = GetDlgItemInt(hDlg, field->edit, &translated, FALSE);
    if (!translated) {
        MessageBeep(0);
        return;
    }
    // The up arrow raises the number, although SB_LINEUP means a step towards the top of a scroll
    // range.
    if (code == SB_LINEUP) value = static_cast<UINT>(value + field->step);
    // UINT is unsigned, so a wander of 50 less 100 wraps to a number far above 30000 and is
    // refused as too large.
    if (code == SB_LINEDOWN) value = static_cast<UINT>(value - field->step);
    // The check is on the result, not the starting value: typed 11 roaches can step down to 10,
    // but 12 cannot step down to 11.
    if (CheckRange(value, field->minimum, field->maximum, 0, 0, 0, 0, 0))
        SetDlgItemInt(hDlg, field->edit, value, FALSE);
}

BOOL OPTIONSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemInt(hDlg, IDC_SPEED, roachSpeed, FALSE);
            SetDlgItemInt(hDlg, IDC_ROACHES, defaultRoachCount, FALSE);
            SetDlgItemInt(hDlg, IDC_WANDER, wanderInterval, FALSE);
            SendDlgItemMessage(hDlg, IDC_MINIMIZE, BM_SETCHECK, minimizeOnStart != 0 ? 1 : 0, 0);
            return FALSE;
        case WM_COMMAND:
            // OnOk closes the dialog itself, and only when every field passed; Cancel closes it
            // without touching a setting.
            if (wParam == IDOK) OnOk(hDlg);
            if (wParam == IDCANCEL) EndDialog(hDlg, 0);
            return FALSE;
        case WM_VSCROLL:
            OnArrow(hDlg, wParam, lParam);
            return FALSE;
    }
    return FALSE;
}
