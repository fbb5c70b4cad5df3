// The Exec value of a desktop entry: each argument as it is when plain, quoted
// and escaped by the Desktop Entry rules when it holds a reserved character,
// refused when no entry can hold it; and the TryExec line beside it.
#include "packaging/desktop_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopEntry, ExecValueQuotesWhatTheRulesReserve) {
    struct Case {
        std::vector<std::string> args;
        const char* exec;  // as written in the file
    } cases[] = {
        {{"/usr/games/skittrax"}, "/usr/games/skittrax"},
        {{"/opt/my games/skittrax"}, R"("/opt/my games/skittrax")"},
        {{"/home/jo/it's/skittrax"}, R"("/home/jo/it's/skittrax")"},
        {{"/x/$HOME/skittrax"}, R"("/x/\\$HOME/skittrax")"},
        {{"/x/back\\slash"}, R"("/x/back\\\\slash")"},
        {{"/x/say \"hi\""}, R"("/x/say \\"hi\\"")"},
        {{"/x/100%/skittrax"}, "/x/100%%/skittrax"},
        {{"/x/tick`s"}, R"("/x/tick\\`s")"},
        {{"/x/ünïcode/skittrax"}, "/x/ünïcode/skittrax"},
        // The options kept for the start at login, each argument quoted on its own.
        {{"/usr/games/skittrax", "/nomin", "--config-dir", "/home/jo/cfg", "--scale", "2"},
         "/usr/games/skittrax /nomin --config-dir /home/jo/cfg --scale 2"},
        {{"/opt/my games/skittrax", "--config-dir", "/h/a \"b\" $c 50% d\\e"},
         R"("/opt/my games/skittrax" --config-dir "/h/a \\"b\\" \\$c 50%% d\\\\e")"},
        {{"/usr/games/skittrax", "--config-dir", ""}, R"(/usr/games/skittrax --config-dir "")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(packaging::ExecValue(c.args), std::optional<std::string>(c.exec));
    }
}

TEST(DesktopEntry, WhatNoEntryCanHoldIsRefused) {
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"/x/new\nline", "it holds a control character"},
        {"/x/tab\there", "it holds a control character"},
        {"/x/latin1-\xE9t\xE9", "it is not UTF-8"},
        {"/x/overlong-\xC0\xAF", "it is not UTF-8"},
        {"/x/surrogate-\xED\xA0\x80", "it is not UTF-8"},
        {"/x/cut-\xE2\x82", "it is not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(packaging::UnwritableInEntry(c.text), c.why);
        EXPECT_EQ(packaging::ExecValue({"/usr/games/skittrax", "--config-dir", c.text}),
                  std::nullopt);
    }
    EXPECT_EQ(packaging::UnwritableInEntry("/x/€ and 𝄞"), "");
}

// TryExec names the binary as a plain string value: no quotes, only the
// backslash escaped.  The menu entry has none.
TEST(DesktopEntry, TryExecNamesTheBinary) {
    const std::string entry = packaging::DesktopEntry(R"("/a b/c\\d")", "/a b/c\\d");
    EXPECT_NE(entry.find("\nTryExec=/a b/c\\\\d\nExec=\"/a b/c\\\\d\"\n"), std::string::npos)
        << entry;
    EXPECT_EQ(packaging::DesktopEntry("skittrax").find("TryExec"), std::string::npos);
}

}  // namespace
