// Temporary: the dialog manager is being written.
#include "platform/core/dialogs.h"
#include "platform/core/internal.h"
namespace platform {
HWND TopDialog() { return 0; }
std::string DialogTemplateName(HWND) { return ""; }
bool ClickScrollArrow(HWND, bool) { return false; }
bool ClickButton(HWND) { return false; }
bool IsCheckBox(HWND) { return false; }
}
using namespace platform;
// -1 is the result DialogBox gives when no dialog could be created.
int DialogBox(HINSTANCE, LPCSTR, HWND, FARPROC) { return -1; }
void EndDialog(HWND, int) {}
// Searches direct children only, in list order, so the first of two sharing an id wins; an unknown
// dialog or id gives 0.
HWND GetDlgItem(HWND dlg, int id) { Window* w = ctx().find(dlg); if (!w) return 0; for (HWND k : w->children) if (ctx().get(k).id == id) return k; return 0; }
// Clearing *t tells a failed translation from a field that holds 0; t may be null.
UINT GetDlgItemInt(HWND, int, BOOL* t, BOOL) { if (t) *t = FALSE; return 0; }
void SetDlgItemInt(HWND, int, UINT, BOOL) {}
int GetDlgItemText(HWND, int, LPSTR b, int) { if (b) b[0]=0; return 0; }
void SetDlgItemText(HWND, int, LPCSTR) {}
LRESULT SendDlgItemMessage(HWND, int, UINT, WPARAM, LPARAM) { return 0; }
