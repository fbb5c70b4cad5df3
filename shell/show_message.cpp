/*
 * Joins an optional string resource and optional extra text in one fixed buffer and shows the
 * result in a box.
 */
#include "colony/state.h"
#include "shell/messages.h"

static const char MESSAGE_CAPTION[] = "SkitTrax Register Message";

int ShowMessage(HWND owner, UINT stringId, LPCSTR appendedText, UINT boxStyle) {
    char text[MESSAGE_LENGTH + 1];
    text[0] = 0;
    if (stringId != 0) {
        if (LoadString(appInstance, stringId, text, MESSAGE_LENGTH) == 0) {
            MessageBox(owner, "Could Not load Message from Resource File", MESSAGE_CAPTION,
                       MB_OK | MB_ICONHAND | MB_SYSTEMMODAL);
            return 0;
        }
    }
    // The 1 is the joining space: 150 + 49 + 1 = 200 fits, one character more drops the whole
    // appended text.
    if (appendedText && lstrlen(text) + lstrlen(appendedText) + 1 <= MESSAGE_LENGTH) {
        lstrcat(text, " ");
        lstrcat(text, appendedText);
    }
    return MessageBox(owner, text, MESSAGE_CAPTION, boxStyle);
}
