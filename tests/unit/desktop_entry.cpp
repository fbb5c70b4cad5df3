// The Exec value of a desktop entry that runs a binary at a given path: as it
// is when plain, quoted and escaped by the Desktop Entry rules when the path
// holds a reserved character, refused when no entry can hold it.
#include "packaging/desktop_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopEntry, ExecValueQuotesWhatTheRulesReserve) {
    struct Case {
        const char* path;
        const char* exec;  // as written in the file
    } cases[] = {
        {"/usr/bin/skittrax", "/usr/bin/skittrax"},
        {"/opt/my games/skittrax", R"("/opt/my games/skittrax")"},
        {"/home/jo/it's/skittrax", R"("/home/jo/it's/skittrax")"},
        {"/x/$HOME/skittrax", R"("/x/\\$HOME/skittrax")"},
        {"/x/back\\slash", R"("/x/back\\\\slash")"},
        {"/x/say \"hi\"", R"("/x/say \\"hi\\"")"},
        {"/x/100%/skittrax", "/x/100%%/skittrax"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(packaging::ExecValue(c.path), std::optional<std::string>(c.exec));
    }
    EXPECT_EQ(packaging::ExecValue("/x/new\nline"), std::nullopt);
    EXPECT_EQ(packaging::ExecValue("/x/tab\there"), std::nullopt);
}

}  // namespace
