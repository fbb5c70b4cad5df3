/*
 * Turns a script's text into a list of commands and refuses malformed lines before anything is
 * run. ParseScript splits each line into a verb, the raw rest and the words in it, then checks
 * them in a fixed order: the verb and argument count against Shapes, the numeric arguments, the
 * words allowed, and the coordinates. Later checks index arguments freely because the count has
 * been checked first. Each failure is a ScriptError with the line's number.
 */
#include "platform/sim/script.h"

#include <charconv>
#include <map>
#include <sstream>

namespace platform::sim {

namespace {

// numeric lists the argument positions that must be whole numbers. A position beyond the arguments
// given is skipped, so optional ones can be listed too, as 3 and 4 are for move.
struct Shape {
    size_t minArgs, maxArgs;  // maxArgs 99: free text
    std::vector<size_t> numeric;
};

const std::map<std::string, Shape>& Shapes() {
    static const std::map<std::string, Shape> shapes{
        {"screen", {2, 2, {0, 1}}},  {"clock", {1, 1, {0}}},
        {"timers", {1, 1, {0}}},     {"heap", {1, 1, {0}}},
        {"fail", {2, 3, {}}},        {"ini", {2, 2, {}}},
        {"ini-text", {0, 99, {}}},   {"window", {5, 99, {1, 2, 3, 4}}},
        {"start", {0, 99, {}}},      {"start-second", {0, 99, {}}},
        {"run", {1, 1, {0}}},        {"move", {3, 5, {1, 2, 3, 4}}},
        {"raise", {1, 1, {}}},       {"lower", {1, 1, {}}},
        {"activate", {1, 1, {}}},    {"minimize", {1, 1, {}}},
        {"restore", {1, 1, {}}},     {"close", {1, 1, {}}},
        {"show", {1, 1, {}}},        {"hide", {1, 1, {}}},
        {"press", {3, 3, {1, 2}}},   {"press-roach", {1, 2, {}}},
        {"pointer", {2, 2, {0, 1}}}, {"key", {1, 1, {}}},
        {"menu", {1, 1, {}}},        {"box", {1, 1, {}}},
        {"dlg", {2, 99, {}}},        {"trace", {2, 2, {}}},
        {"dump", {0, 0, {}}},        {"snapshot", {1, 1, {}}},
        {"record", {1, 2, {1}}},     {"stop", {0, 0, {}}},
        {"quit", {0, 0, {}}},        {"monitors", {4, 99, {}}},
    };
    return shapes;
}

// The whole string must be used up and fit an int: "-5" passes, while "", "+5", "12x" and
// 99999999999 do not.
bool IsNumber(const std::string& s) {
    int v;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// Handles what a Shape cannot express: fixed words, arguments that may be a number or a word, and
// counts that depend on an earlier argument.
void CheckChoices(const Command& c) {
    auto oneOf = [&](size_t i, std::initializer_list<const char*> options) {
        for (const char* o : options)
            if (c.args[i] == o) return;
        std::string list;
        for (const char* o : options) list += std::string(list.empty() ? "" : ", ") + o;
        throw ScriptError(c.line, c.verb + ": '" + c.args[i] + "' is not one of " + list);
    };
    if (c.verb == "press") oneOf(0, {"left", "right", "middle"});
    if (c.verb == "box") oneOf(0, {"ok", "cancel"});
    if (c.verb == "trace") oneOf(0, {"draws"}), oneOf(1, {"on", "off"});
    if (c.verb == "fail") oneOf(0, {"registerclass", "createwindow", "string"});
    if (c.verb == "fail" && c.args[0] == "string" && !IsNumber(c.args[1]))
        throw ScriptError(c.line, "fail string: the string id must be a number");
    if (c.verb == "fail" && c.args.size() == 3 && !IsNumber(c.args[2]))
        throw ScriptError(c.line, "fail: the call number must be a number");
    if (c.verb == "press-roach" && !IsNumber(c.args[0])) oneOf(0, {"running"});
    if (c.verb == "press-roach" && c.args.size() == 2) oneOf(1, {"left", "right", "middle"});
    if (c.verb == "menu" && !IsNumber(c.args[0]))
        oneOf(0, {"close", "restore", "maximize", "move"});
    if (c.verb == "monitors") {
        size_t n = c.args.size();
        if (n >= 2 && c.args[n - 2] == "primary") n -= 2;
        if (n == 0 || n % 4 != 0)
            throw ScriptError(c.line, "monitors: give X Y W H for each monitor, then primary N");
        // ToInt is called only for the error it throws. n is the index of the word "primary",
        // which is skipped; without it n equals the argument count and nothing is. For "0 0 640
        // 480 primary 1", n is 4.
        for (size_t i = 0; i < c.args.size(); ++i)
            if (i != n) ToInt(c, i);
    }
    if (c.verb == "dlg") {
        oneOf(0, {"text", "arrow", "click"});
        if (!IsNumber(c.args[1])) throw ScriptError(c.line, "dlg: the control id must be a number");
        if (c.args[0] == "arrow" &&
            (c.args.size() != 3 || (c.args[2] != "up" && c.args[2] != "down")))
            throw ScriptError(c.line, "dlg arrow: give a control id and up or down");
        if (c.args[0] == "click" && c.args.size() != 2)
            throw ScriptError(c.line, "dlg click: give a control id only");
    }
}

// The layer's screen coordinates are 16-bit, as the program's are: a window or a point beyond
// them would overflow on the way in.  The right and bottom edges must fit too.
void CheckGeometry(const Command& c) {
    constexpr long long kMin = -32768, kMax = 32767;
    // Widened so that the sums below cannot overflow, as two large ints could.
    auto at = [&](size_t i) { return static_cast<long long>(ToInt(c, i)); };
    auto refuse = [&] {
        throw ScriptError(c.line, c.verb + ": coordinates must lie within -32768 to 32767");
    };
    const bool sized =
        (c.verb == "window" && c.args.size() >= 5) || (c.verb == "move" && c.args.size() == 5);
    if (c.verb != "window" && c.verb != "move" && c.verb != "press" && c.verb != "pointer") return;
    // The pointer command starts with its coordinates; the others have a name or a button before
    // them.
    const size_t first = c.verb == "pointer" ? 0 : 1;
    for (size_t i : {first, first + 1}) {
        if (at(i) < kMin || at(i) > kMax) refuse();
    }
    // A window at x 32000 with width 1000 would end at 33000, beyond 32767, and is refused. A move
    // without a size is checked by Scenario when it is carried out, as the window's size is known
    // only then.
    if (sized && (at(1) + at(3) > kMax || at(2) + at(4) > kMax || at(3) < kMin || at(4) < kMin))
        refuse();
}

}  // namespace

// Throws ScriptError unless the whole argument is an integer that fits an int. The argument must
// exist: at() throws std::out_of_range otherwise, which is not a ScriptError.
int ToInt(const Command& c, size_t index) {
    int v = 0;
    const std::string& s = c.args.at(index);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size())
        throw ScriptError(c.line, c.verb + ": '" + s + "' is not a whole number");
    return v;
}

std::vector<Command> ParseScript(const std::string& text) {
    std::vector<Command> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // A file with CRLF line ends would otherwise leave a carriage return in the last word and
        // in rest.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t start = raw.find_first_not_of(" \t");
        // A # starts a comment only as the first character that is not blank; further along it is
        // part of the text.
        if (start == std::string::npos || raw[start] == '#') continue;
        Command c;
        c.line = lineNo;
        size_t end = raw.find_first_of(" \t", start);
        c.verb = raw.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end != std::string::npos) {
            size_t restStart = raw.find_first_not_of(" \t", end);
            // rest keeps the blanks between words and at the end, which args loses; commands that
            // take free text read it.
            if (restStart != std::string::npos) c.rest = raw.substr(restStart);
        }
        std::istringstream words(c.rest);
        for (std::string w; words >> w;) c.args.push_back(w);
        auto shape = Shapes().find(c.verb);
        if (shape == Shapes().end()) throw ScriptError(lineNo, "unknown command '" + c.verb + "'");
        if (c.args.size() < shape->second.minArgs || c.args.size() > shape->second.maxArgs)
            throw ScriptError(lineNo, c.verb + ": wrong number of arguments");
        for (size_t i : shape->second.numeric)
            if (i < c.args.size()) ToInt(c, i);
        CheckChoices(c);
        CheckGeometry(c);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace platform::sim
