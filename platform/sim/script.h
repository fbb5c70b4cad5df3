// The scenario language: one command a line, '#' starts a comment.  Parsing
// checks every line's shape up front, so that a malformed line stops the
// script before anything runs, with its line number.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace platform::sim {

struct Command {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
    std::string rest;  // the text after the verb, blanks kept (ini-text, start, dlg text)
};

// A malformed line, or a command that cannot be carried out.
struct ScriptError : std::runtime_error {
    ScriptError(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what), line(line) {}
    int line;
};

std::vector<Command> ParseScript(const std::string& text);

int ToInt(const Command& c, size_t index);  // throws ScriptError

}  // namespace platform::sim
