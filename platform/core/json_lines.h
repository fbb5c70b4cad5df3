// One JSON object a line: the scenario driver's output, the playground's
// trace and the X11 desktop's trace all go through this writer, so that
// they agree on how a line looks and on what happens to text that is not
// UTF-8.
//
// Window titles come from other programs and X hands them over as bytes:
// a title in Latin-1 must not end the program (nlohmann::json throws on it
// by default), so each invalid byte becomes U+FFFD.
//
// A reader follows these files live, so what reaches the file is always
// whole lines: write() collects lines, flush() hands them all to the file
// in one piece.  The file itself should be unbuffered (Unbuffered()), or
// stdio would cut them at its own buffer's size.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {

// The line's text, with its newline.
std::string JsonLine(const nlohmann::ordered_json& object);

class JsonLinesWriter {
public:
    // The file stays the caller's.
    explicit JsonLinesWriter(std::FILE* file) : file_(file) {}
    JsonLinesWriter(const JsonLinesWriter&) = delete;
    JsonLinesWriter& operator=(const JsonLinesWriter&) = delete;

    void write(const nlohmann::ordered_json& object);
    // Whether every line written so far has reached the file.
    bool flush();

    // Opens path for writing with stdio's own buffer off, so that a flush
    // is one write() of whole lines.  Null (and errno) when it cannot.
    static std::FILE* OpenUnbuffered(const char* path);

private:
    std::FILE* file_;
    std::string pending_;  // whole lines not yet handed to the file
};

}  // namespace platform
