// The resource script: every icon, string and dialog template the program
// asks for is there, so a missing name fails here and never draws nothing.
#include <gtest/gtest.h>

#include "resources/resource_script.h"

namespace {

TEST(Resources, EveryNameTheProgramUsesIsThere) {
    const platform::ResourceSource& r = ProgramResources();
    for (const char* name : RequiredIconNames()) {
        const gfx::Icon* icon = r.icon(name);
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_EQ(icon->width, 32) << name;
        EXPECT_EQ(icon->height, 32) << name;
    }
    for (UINT id : RequiredStringIds()) EXPECT_TRUE(r.string(id)) << id;
    for (const char* name : RequiredDialogNames()) EXPECT_NE(r.dialog(name), nullptr) << name;
}

TEST(Resources, DirectionRowsNameSpritesThatExist) {
    const platform::ResourceSource& r = ProgramResources();
    for (UINT id = 50; id <= 58; ++id) EXPECT_NE(r.icon(*r.string(id)), nullptr) << id;
    EXPECT_EQ(*r.string(54), "SKTX_CENTER");  // index 4: standing still
    EXPECT_EQ(*r.string(58), "SKTX_NE");      // right and up: 2 + 3 * 2
}

TEST(Resources, RangeMessagesEndInOneBlank) {
    const platform::ResourceSource& r = ProgramResources();
    for (UINT id = 2007; id <= 2010; ++id) {
        std::string text = *r.string(id);
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.back(), ' ') << id;
        EXPECT_NE(text[text.size() - 2], ' ') << id;
    }
    EXPECT_FALSE(r.string(2012));  // past the last message
    EXPECT_EQ(r.dialog("NOSUCH"), nullptr);
}

}  // namespace
