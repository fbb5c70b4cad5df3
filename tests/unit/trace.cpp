// A real desktop's trace: each line is checked against the table of events
// and fields (platform/core/trace_events.json, compiled in), a line that does
// not fit is still written and reported once, a title that is not UTF-8 does
// not end the program, and a mark comes out flushed, after what was written.
#include "platform/core/trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/trace_events.h"

namespace platform {
namespace {

using nlohmann::ordered_json;

TEST(TraceTable, LinesAreCheckedAgainstIt) {
    struct Case {
        const char* event;
        // The JSON library makes a brace list an object when each element is itself a pair that
        // starts with a string, so {{"n", 1}} is an object while {800, 600} stays an array. Empty
        // values therefore have to be spelled object() or array().
        ordered_json fields;
        const char* misfit;  // a part of the complaint; "" when the line fits
    } cases[] = {
        {"start", {{"screen", {800, 600}}, {"scale", 1}, {"wm", true}, {"pid", 42}}, ""},
        {"draw", {{"icon", "SKTX_N"}, {"x", -3}, {"y", 7}}, ""},
        {"window",
         {{"handle", 3}, {"class", "RoachClass"}, {"rect", {1, 2, 33, 34}}, {"visible", false}},
         ""},
        {"window", {{"handle", 3}, {"gone", true}}, ""},
        {"shown",
         {{"handle", 1},
          {"kind", "menu"},
          {"title", ""},
          {"texts", ordered_json::array()},
          {"rect", {0, 0, 5, 5}},
          {"window", 4194305},
          {"greyed", {"Size", "Minimize"}}},
         ""},
        {"beep", ordered_json::object(), ""},
        {"ungrabbed", ordered_json(), ""},  // what {} as the fields argument gives
        {"beep", ordered_json::array(), "not an object"},
        {"mark", {{"n", 1}}, ""},
        {"count", {{"draw", 12}, {"wake", 3}}, ""},
        {"nosuch", ordered_json::object(), "'nosuch' is not in the trace's table"},
        {"wake", ordered_json::object(), "only ever counted"},
        {"beep", {{"loud", true}}, "field 'loud' is not in the trace's table"},
        {"draw", {{"icon", "SKTX_N"}, {"x", 1}}, "field 'y' is missing"},
        {"draw", {{"icon", 5}, {"x", 1}, {"y", 1}}, "'icon' is not of type string"},
        {"erased", {{"rect", {1, 2, 3}}}, "'rect' is not of type rect"},
        {"press", {{"button", 1}, {"x", 1}, {"y", 1}, {"up", 0}}, "'up' is not of type bool"},
        {"count", {{"draws", 1}}, "'draws' is not a count of a known event"},
    };
    for (const Case& c : cases) {
        // The cases also fix which fields may be left out: a window event passes with only handle
        // and gone, while a draw without y does not.
        std::string why = TraceMisfit(c.event, c.fields);
        // A fitting line must give exactly no complaint; for a misfit only the part named in the
        // table has to occur, so the rest of the wording may change.
        if (*c.misfit == '\0')
            EXPECT_EQ(why, "") << c.event << " " << c.fields.dump();
        else
            EXPECT_NE(why.find(c.misfit), std::string::npos) << c.event << ": " << why;
    }
}

class TraceFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ =
            (std::filesystem::temp_directory_path() / "skittrax-trace-XXXXXX").string();
        // mkstemp creates the file, which reserves the name. The descriptor is closed at once
        // because each test opens the file again by its path.
        int fd = mkstemp(templ.data());
        ASSERT_GE(fd, 0);
        close(fd);
        path_ = templ;
    }
    void TearDown() override { std::filesystem::remove(path_); }
    // Reads the file anew on each call, so it shows only what has reached the file and not what a
    // live trace still holds in its buffer.
    std::string contents() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string path_;
};

TEST_F(TraceFile, ALineThatDoesNotFitIsWrittenAndReportedOnce) {
    testing::internal::CaptureStderr();
    {
        // The inner scope matters: no flush is called, so the trace must be destroyed for its
        // buffered lines to be in the file when contents() reads it.
        Trace trace(JsonLinesWriter::OpenUnbuffered(path_.c_str()));
        trace.write("nosuch", {{"a", 1}});
        trace.write("nosuch", {{"a", 2}});
        trace.write("beep");
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("'nosuch' is not in the trace's table"), std::string::npos) << err;
    // First and last occurrence being the same means exactly one. The check above is needed with
    // it, since two failed searches would also be equal.
    EXPECT_EQ(err.find("nosuch"), err.rfind("nosuch")) << "reported twice: " << err;
    std::string text = contents();
    EXPECT_NE(text.find("{\"event\":\"nosuch\",\"t\":"), std::string::npos) << text;
    // The value 2 belongs to the second write, which proves that holding back the repeated report
    // does not hold back the line.
    EXPECT_NE(text.find(",\"a\":2}\n"), std::string::npos) << text;
    EXPECT_NE(text.find("{\"event\":\"beep\",\"t\":"), std::string::npos) << text;
}

TEST_F(TraceFile, ATitleThatIsNotUtf8IsWrittenReplaced) {
    Trace trace(JsonLinesWriter::OpenUnbuffered(path_.c_str()));
    // A lone byte E9 is é in Latin-1 but an unfinished sequence in UTF-8, on which the JSON
    // library's dump throws by default. The line must come out with EF BF BD, the replacement
    // character U+FFFD, in its place.
    EXPECT_NO_THROW(trace.write("minimize", {{"title", "Caf\xe9"}}));
    trace.flush(true);
    EXPECT_NE(contents().find("\"title\":\"Caf\xef\xbf\xbd\"}\n"), std::string::npos) << contents();
}

// Lines wait in the trace's buffer for a quarter of a second; a mark does not.
TEST_F(TraceFile, AMarkComesOutAtOnceAfterWhatWasWritten) {
    Trace trace(JsonLinesWriter::OpenUnbuffered(path_.c_str()));
    trace.write("beep");
    // Forces the first line out, so that the plain flush below meets only a line written just now
    // and has to leave it waiting.
    trace.flush(true);
    trace.write("lowered");
    trace.flush();
    EXPECT_EQ(contents().find("lowered"), std::string::npos) << "flushed before its time";
    // The mark takes no number from the caller: the trace counts them itself, giving n 1 and then
    // 2.
    trace.mark();
    trace.mark();
    std::string text = contents();
    std::size_t lowered = text.find("\"event\":\"lowered\"");
    std::size_t first = text.find("\"event\":\"mark\"");
    // Both positions must be found before they are compared: npos is the largest value, so a
    // missing mark would otherwise pass as coming later.
    ASSERT_NE(lowered, std::string::npos) << text;
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_LT(lowered, first);
    EXPECT_NE(text.find(",\"n\":1}\n"), std::string::npos) << text;
    EXPECT_NE(text.find(",\"n\":2}\n"), std::string::npos) << text;
    // The file must end with a complete line, so that a reader woken by the mark finds no
    // half-written one.
    EXPECT_EQ(text.back(), '\n');
}

}  // namespace
}  // namespace platform
