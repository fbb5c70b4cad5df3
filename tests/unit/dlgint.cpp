// Dialog field numbers: which texts GetDlgItemInt translates, to what 16-bit pattern, and the
// canonical text SetDlgItemInt writes back.
#include "platform/core/dlgint.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::FormatDlgInt;
using platform::ParseDlgInt;

// Stands for a refused field. It is distinct from a translated zero: "0" and " -0 " are expected
// to give 0u, while an empty or blank field gives no value at all.
constexpr std::optional<unsigned> kFails = std::nullopt;

// Blanks and tabs may surround the number but not split it. Unsigned fields run from 0 to 65535,
// signed ones from -32768 to 32767. A negative result comes back as its 16-bit pattern, so "-5" is
// 65536 - 5 = 65531.
TEST(ParseDlgInt, TranslatesWholeFieldsOnly) {
    const struct {
        const char* text;
        bool isSigned;
        std::optional<unsigned> expected;
    } cases[] = {
        {"", false, kFails},      {"  ", false, kFails},
        {"\t", true, kFails},     {"12", false, 12u},
        {" 12 ", false, 12u},     {"\t12\t", false, 12u},
        {"007", false, 7u},       {"0", false, 0u},
        {"65535", false, 65535u}, {"65536", false, kFails},
        {"99999", false, kFails}, {"-1", false, kFails},
        {"+3", false, kFails},    {"+3", true, kFails},
        {"abc", false, kFails},   {"12a", false, kFails},
        {"1 2", false, kFails},   {"1-", true, kFails},
        {"-", true, kFails},      {"--1", true, kFails},
        {"- 1", true, kFails},    {"-1", true, 65535u},
        {"-5", true, 65531u},     {" -0 ", true, 0u},
        {"32767", true, 32767u},  {"32768", true, kFails},
        {"-32768", true, 32768u}, {"-32769", true, kFails},
        {"40000", true, kFails},  {"123456789012345678901234567890", false, kFails},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDlgInt(c.text, c.isSigned), c.expected)
            << '"' << c.text << "\" signed=" << c.isSigned;
    }
}

TEST(FormatDlgInt, WritesTheLow16BitsCanonically) {
    EXPECT_EQ(FormatDlgInt(0, false), "0");
    EXPECT_EQ(FormatDlgInt(30000, false), "30000");
    EXPECT_EQ(FormatDlgInt(65535, false), "65535");
    // 65536 + 7 = 65543 does not fit in 16 bits; dropping the high part leaves 7.
    EXPECT_EQ(FormatDlgInt(65536 + 7, false), "7");
    // With the sign bit set, the signed text is 65531 - 65536 = -5.
    EXPECT_EQ(FormatDlgInt(65531, true), "-5");
    EXPECT_EQ(FormatDlgInt(32768, true), "-32768");
    EXPECT_EQ(FormatDlgInt(32767, true), "32767");
}

// The values sit on both sides of the sign bit. 32768 is written as "-32768" when signed, yet it
// must parse back to the same pattern, 32768.
TEST(DlgInt, FormattedTextParsesBack) {
    for (unsigned v : {0u, 1u, 100u, 32767u, 32768u, 65535u}) {
        EXPECT_EQ(ParseDlgInt(FormatDlgInt(v, false), false), v);
        EXPECT_EQ(ParseDlgInt(FormatDlgInt(v, true), true), v);
    }
}

}  // namespace
