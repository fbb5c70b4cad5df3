// Which window source the Wayland desktop takes, and the one line the user
// reads when there is none: each way known (sway's IPC, KWin's scripting)
// named with what it lacks.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/wayland/window_source.h"

namespace {

// Sets (or, with nullopt, unsets) an environment variable for one test.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = ::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(WindowSource, RefusalNamesWhatEachWayLacks) {
    EnvVar bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/skittrax-test-bus");
    struct Case {
        std::optional<std::string> swaysock;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {std::nullopt, {"SWAYSOCK is not set", "KWin", "no session bus"}},
        {"", {"SWAYSOCK is not set", "KWin", "no session bus"}},
        {"/nonexistent/sway-ipc.sock", {"sway's IPC socket does not answer", "no session bus"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swaysock.value_or("(unset)"));
        EnvVar sway("SWAYSOCK", c.swaysock);
        std::string missing;
        EXPECT_EQ(platform::wayland::OpenWindowSource(missing), nullptr);
        for (const std::string& part : c.named)
            EXPECT_NE(missing.find(part), std::string::npos) << missing;
        EXPECT_EQ(missing.find('\n'), std::string::npos) << missing;
    }
}

}  // namespace
