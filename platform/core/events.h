// Things the layer tells an observer about as they happen: beeps, message
// boxes and dialogs opening and closing, settings written, windows
// minimized.  The scenario driver and the playground print them as JSON
// lines; the X11 desktop's trace records the minimized windows.  A desktop's
// own work never depends on them: that goes through desktop.h.
#pragma once

#include <string>

#include "platform/win16.h"

namespace platform {

class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void beep() {}
    virtual void boxOpened(const std::string& /*caption*/, const std::string& /*text*/,
                           UINT /*style*/) {}
    virtual void boxClosed(int /*result*/) {}
    virtual void dialogOpened(const std::string& /*templateName*/) {}
    virtual void dialogClosed(int /*result*/) {}
    // error: empty when the value reached the file, else why it did not.
    virtual void iniWritten(const std::string& /*key*/, const std::string& /*value*/,
                            const std::string& /*error*/) {}
    virtual void minimized(HWND) {}
};

}  // namespace platform
