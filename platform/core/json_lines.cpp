/*
 * Turns JSON objects into text lines, buffers them and drains the buffer on flush.
 */
#include "platform/core/json_lines.h"

namespace platform {

std::string JsonLine(const nlohmann::ordered_json& object) {
    // Indent -1 puts no line breaks between members; those inside strings come out escaped.
    std::string line = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    return line;
}

void JsonLinesWriter::write(const nlohmann::ordered_json& object) {
    pending_ += JsonLine(object);
}

bool JsonLinesWriter::flush() {
    if (!pending_.empty()) {
        std::size_t written = std::fwrite(pending_.data(), 1, pending_.size(), file_);
        // If only 30 of 50 bytes went out, the other 20 lead the next flush.
        pending_.erase(0, written);
    }
    return std::fflush(file_) == 0 && pending_.empty();
}

std::FILE* JsonLinesWriter::OpenUnbuffered(const char* path) {
    std::FILE* f = std::fopen(path, "w");
    if (f) std::setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

}  // namespace platform
