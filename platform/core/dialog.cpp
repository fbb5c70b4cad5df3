// DialogBox and EndDialog: a dialog built from a template of the program's
// resources and run in a nested message loop until its procedure ends it.
//
// Sizes and positions in a template are dialog units, fixed here to the base
// units of the 3.x system font on a VGA screen (8 x 16 pixels): a horizontal
// unit is a quarter of the base width, a vertical one an eighth of the base
// height.  The template's rectangle is the client area; the frame goes around
// it.  The template position is taken in screen coordinates (as DS_ABSALIGN
// would): the owners of this program's dialogs are icons or nothing, and a
// position relative to an icon at the bottom of the screen would put the
// dialog below the screen's edge.
//
// While the dialog runs its owner is disabled, and a DS_SYSMODAL dialog is the
// system-modal window, so nothing else takes input.  Controls are created in
// template order, which is the tab order; each new child goes on top of its
// siblings, so a frame drawn around a row of controls lies beneath them.
#include <algorithm>

#include "platform/core/controls.h"
#include "platform/core/dialog_class.h"
#include "platform/core/dialog_internal.h"
#include "platform/core/dialogs.h"
#include "platform/core/internal.h"

namespace platform {

namespace {

constexpr int kBaseUnitX = 8, kBaseUnitY = 16;

const DialogTemplate* FindTemplate(LPCSTR name, std::string* key) {
    Context& c = ctx();
    if (!name || !c.resources) return nullptr;
    auto raw = reinterpret_cast<std::uintptr_t>(name);
    // Appended rather than "#" + std::to_string(raw), on which GCC 12 warns wrongly at -O3.
    *key = raw < 0x10000 ? std::string("#").append(std::to_string(raw)) : std::string(name);
    return c.resources->dialog(*key);
}

DLGPROC DialogProcedureOf(FARPROC cookie) {
    auto& procs = ctx().procedures;
    auto it = procs.find(cookie);
    if (it == procs.end()) return nullptr;
    auto* p = std::get_if<DLGPROC>(&it->second);
    return p ? *p : nullptr;
}

// The window rectangle: the client area at the template position, the frame
// around it, moved back onto the monitor its corner lies on (or the nearest)
// where it would stick out.
gfx::Rect PlaceDialog(const DialogTemplate& t) {
    int left = DialogUnitsToPixelsX(t.x), top = DialogUnitsToPixelsY(t.y);
    gfx::Rect client{left, top, left + DialogUnitsToPixelsX(t.cx),
                     top + DialogUnitsToPixelsY(t.cy)};
    gfx::Rect r = OuterFromClient(t.style, client);
    return KeptOn(MonitorAt(r.left, r.top), r);
}

bool CreateControls(HWND dlg, const DialogTemplate& t, HINSTANCE instance, DialogState& st) {
    for (const DialogItem& item : t.items) {
        HWND h = CreateWindow(item.className.c_str(), item.text.c_str(), item.style,
                              DialogUnitsToPixelsX(item.x), DialogUnitsToPixelsY(item.y),
                              DialogUnitsToPixelsX(item.cx), DialogUnitsToPixelsY(item.cy), dlg,
                              item.id, instance, nullptr);
        if (!h) return false;
        st.controls.push_back(h);
        if (upper(item.className) == "BUTTON" && (item.style & 0x0F) == BS_DEFPUSHBUTTON)
            st.defaultId = item.id;
    }
    return true;
}

HWND CreateDialogWindow(const DialogTemplate& t, const std::string& name, HWND owner,
                        HINSTANCE instance, DLGPROC proc) {
    RegisterDialogClass();
    RegisterControlClasses();
    gfx::Rect r = PlaceDialog(t);
    HWND dlg = CreateWindow(kDialogClass, t.caption.c_str(), t.style & ~WS_VISIBLE, r.left, r.top,
                            r.width(), r.height(), owner, 0, instance, nullptr);
    if (!dlg) return 0;
    auto state = std::make_unique<DialogState>();
    DialogState& st = *state;
    st.proc = proc;
    st.templateName = name;
    ctx().get(dlg).extra = std::move(state);
    if (!CreateControls(dlg, t, instance, st)) {
        DestroyWindow(dlg);
        return 0;
    }
    return dlg;
}

// WM_INITDIALOG, then the focus: the first tab stop when the procedure asks
// for it by returning TRUE, or when it left the focus outside the dialog.
void InitDialog(HWND dlg) {
    HWND first = FirstTabStop(dlg);
    LRESULT setFocus = SendMessage(dlg, WM_INITDIALOG, first, 0);
    if (!ctx().find(dlg)) return;
    HWND focus = GetFocus();
    bool inside = focus && (focus == dlg || IsDescendant(focus, dlg));
    if (setFocus || !inside) SetFocus(first ? first : dlg);
}

// Runs the dialog from its first showing to EndDialog.  Returns its result, or
// 0 when it ended otherwise (destroyed, or a quit request).
int RunDialog(HWND dlg, const std::string& name) {
    Context& c = ctx();
    auto ended = [&] {
        DialogState* st = DialogStateOf(dlg);
        return !st || st->ended;
    };
    InitDialog(dlg);
    if (ended()) return DialogStateOf(dlg) ? DialogStateOf(dlg)->result : 0;
    ShowWindow(dlg, SW_SHOW);
    c.sink().dialogOpened(name);
    RunModalLoop(ended, [&](const MSG& msg) { return c.find(dlg) && DialogKeyboard(dlg, msg); });
    DialogState* st = DialogStateOf(dlg);
    int result = st && st->ended ? st->result : 0;
    c.sink().dialogClosed(result);
    return result;
}

}  // namespace

int DialogUnitsToPixelsX(int du) {
    return du * kBaseUnitX / 4;
}
int DialogUnitsToPixelsY(int du) {
    return du * kBaseUnitY / 8;
}

DialogState* DialogStateOf(HWND hwnd) {
    Window* w = ctx().find(hwnd);
    return w ? dynamic_cast<DialogState*>(w->extra.get()) : nullptr;
}

bool IsDialogWindow(HWND hwnd) {
    return DialogStateOf(hwnd) != nullptr;
}

HWND TopDialog() {
    Context& c = ctx();
    for (auto it = c.openDialogs.rbegin(); it != c.openDialogs.rend(); ++it)
        if (c.find(it->hwnd)) return it->hwnd;
    return 0;
}

std::string DialogTemplateName(HWND dlg) {
    DialogState* st = DialogStateOf(dlg);
    return st ? st->templateName : std::string();
}

}  // namespace platform

using namespace platform;

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProc) {
    Context& c = ctx();
    std::string name;
    const DialogTemplate* t = FindTemplate(templateName, &name);
    DLGPROC proc = DialogProcedureOf(dialogProc);
    if (!t || !proc) return -1;
    HWND ownerTop = c.find(owner) && owner != c.desktopWindow ? TopLevelOf(owner) : 0;
    HWND oldFocus = GetFocus();
    HWND dlg = CreateDialogWindow(*t, name, ownerTop, instance, proc);
    if (!dlg) return -1;
    bool disabledOwner = ownerTop && IsWindowEnabled(ownerTop);
    if (disabledOwner) EnableWindow(ownerTop, FALSE);
    if (t->style & DS_SYSMODAL) c.sysModal.push_back(dlg);
    c.openDialogs.push_back({dlg, name});

    int result = RunDialog(dlg, name);

    std::erase_if(c.openDialogs, [&](const OpenDialog& d) { return d.hwnd == dlg; });
    std::erase(c.sysModal, dlg);
    // The owner comes back before the dialog goes, so that it is there to
    // take the activation the dialog gives up.
    if (disabledOwner && c.find(ownerTop)) EnableWindow(ownerTop, TRUE);
    if (c.find(dlg)) DestroyWindow(dlg);
    if (!GetFocus() && c.find(oldFocus)) SetFocus(oldFocus);
    return result;
}

void EndDialog(HWND dlg, int result) {
    DialogState* st = DialogStateOf(dlg);
    if (!st) return;
    st->result = result;
    st->ended = true;
    // The dialog's loop notices the end after the message being handled; a
    // call from outside any message must wake it.
    PostMessage(dlg, WM_NULL, 0, 0);
}
