// One copy per Wayland display: a second lock on the same display is not
// owned until the first is gone; another display, or no runtime folder,
// is no hindrance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/wayland/instance_lock.h"
#include "temp_folder.h"

namespace platform::wayland {
namespace {

class WaylandInstanceLock : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        Keep("XDG_RUNTIME_DIR");
        Keep("WAYLAND_DISPLAY");
        setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        setenv("WAYLAND_DISPLAY", "wayland-1", 1);
    }
    void TearDown() override {
        for (auto& [name, value] : saved_)
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        TempFolderTest::TearDown();
    }
    void Keep(const char* name) {
        const char* v = std::getenv(name);
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(WaylandInstanceLock, OneCopyPerDisplay) {
    std::optional<InstanceLock> first(std::in_place);
    EXPECT_TRUE(first->owned());
    EXPECT_FALSE(InstanceLock().owned()) << "a second copy on the same display";

    setenv("WAYLAND_DISPLAY", "/elsewhere/wayland-2", 1);  // a path names a display too
    EXPECT_TRUE(InstanceLock().owned()) << "another display";
    setenv("WAYLAND_DISPLAY", "wayland-1", 1);

    first.reset();
    EXPECT_TRUE(InstanceLock().owned()) << "the first copy ended";
}

TEST_F(WaylandInstanceLock, NoRuntimeFolderRunsUnlocked) {
    unsetenv("XDG_RUNTIME_DIR");
    InstanceLock first;
    EXPECT_TRUE(first.owned());
    EXPECT_TRUE(InstanceLock().owned());
}

}  // namespace
}  // namespace platform::wayland
