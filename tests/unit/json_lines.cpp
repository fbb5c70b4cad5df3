// The JSON-lines files the traces and the scenario driver write: bytes that
// are not UTF-8 (a foreign window's title) become U+FFFD instead of ending
// the program, and a reader following the file never finds half a line,
// because lines reach the file only whole, when flushed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/json_lines.h"

namespace platform {
namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file of its own for each test, removed after it.
class JsonLinesFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ =
            (std::filesystem::temp_directory_path() / "skittrax-lines-XXXXXX").string();
        int fd = mkstemp(templ.data());
        ASSERT_GE(fd, 0);
        close(fd);
        path_ = templ;
    }
    void TearDown() override { std::filesystem::remove(path_); }
    std::string path_;
};

TEST(JsonLine, TextThatIsNotUtf8IsReplacedNotThrown) {
    struct Case {
        const char* title;
        const char* line;
    } cases[] = {
        {"Caf\xc3\xa9", "{\"title\":\"Caf\xc3\xa9\"}\n"},          // UTF-8 stays as it is
        {"Caf\xe9", "{\"title\":\"Caf\xef\xbf\xbd\"}\n"},          // Latin-1
        {"ab\xe2\x82", "{\"title\":\"ab\xef\xbf\xbd\"}\n"},        // cut off in a character
        {"\xff\xfe x", "{\"title\":\"\xef\xbf\xbd\xef\xbf\xbd x\"}\n"},
        {"tab\there \"q\"", "{\"title\":\"tab\\there \\\"q\\\"\"}\n"},
    };
    for (const Case& c : cases) {
        nlohmann::ordered_json j{{"title", c.title}};
        EXPECT_EQ(JsonLine(j), c.line) << c.title;
    }
}

TEST_F(JsonLinesFile, LinesReachTheFileWholeAndOnlyWhenFlushed) {
    std::FILE* f = JsonLinesWriter::OpenUnbuffered(path_.c_str());
    ASSERT_NE(f, nullptr);
    JsonLinesWriter w(f);
    w.write({{"event", "a"}, {"n", 1}});
    w.write({{"event", "b"}, {"s", std::string(20000, 'x')}});  // longer than stdio's buffer
    EXPECT_EQ(Contents(path_), "");
    EXPECT_TRUE(w.flush());
    std::string want = "{\"event\":\"a\",\"n\":1}\n{\"event\":\"b\",\"s\":\"" +
                       std::string(20000, 'x') + "\"}\n";
    EXPECT_EQ(Contents(path_), want);
    w.write({{"event", "c"}});
    EXPECT_EQ(Contents(path_), want);
    EXPECT_TRUE(w.flush());
    EXPECT_EQ(Contents(path_), want + "{\"event\":\"c\"}\n");
    std::fclose(f);
}

}  // namespace
}  // namespace platform
