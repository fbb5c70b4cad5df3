/*
 * Checks a trace line against the table of events that is compiled in as JSON. TraceMisfit() looks
 * the event up, turns away those that are only counted, and then compares the fields in both
 * directions: each one given must be known and of the right type, and each one required must be
 * given. It stops at the first thing that does not fit and returns it as a sentence.
 */
#include "platform/core/trace_events.h"

#include "platform/core/json_lines.h"

namespace platform {

namespace {

const nlohmann::json& Events() {
    // Parsed on the first call and kept for the rest of the run. Malformed JSON or a table without
    // "events" throws here.
    static const nlohmann::json table = nlohmann::json::parse(kTraceEventsJson).at("events");
    return table;
}

bool IsInts(const nlohmann::ordered_json& v, std::size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (const auto& i : v)
        if (!i.is_number_integer()) return false;
    return true;
}

bool HasType(const nlohmann::ordered_json& v, const std::string& type) {
    if (type == "int") return v.is_number_integer();
    if (type == "bool") return v.is_boolean();
    if (type == "string") return v.is_string();
    if (type == "rect") return IsInts(v, 4);
    if (type == "size") return IsInts(v, 2);
    if (type == "strings") {
        if (!v.is_array()) return false;
        for (const auto& i : v)
            if (!i.is_string()) return false;
        return true;
    }
    // A type name not listed above matches no value, so a new type in the table needs a branch
    // here first.
    return false;
}

std::string Shown(const nlohmann::ordered_json& v) {
    std::string text = JsonLine(v);
    // Drops the last character of the line, so that the value can stand inside a message.
    text.pop_back();
    return text;
}

}  // namespace

bool TraceEventKnown(std::string_view event) {
    return Events().contains(std::string(event));
}

std::string TraceMisfit(std::string_view event, const nlohmann::ordered_json& fields) {
    const std::string name(event);
    auto it = Events().find(name);
    if (it == Events().end()) return "event '" + name + "' is not in the trace's table";
    const nlohmann::json& entry = *it;
    if (entry.value("counted-only", false)) return "event '" + name + "' is only ever counted";
    // No fields at all may come as null ({} given for the fields).
    if (!fields.is_object() && !fields.is_null())
        return "event '" + name + "': the fields are not an object";
    // Here the keys are themselves event names: {"draw": 12} fits when the table has "draw", and
    // {"draw": "12"} does not, since the value is a string.
    if (entry.value("counts", false)) {
        for (const auto& [key, value] : fields.items())
            if (!TraceEventKnown(key) || !value.is_number_integer())
                return "event '" + name + "': '" + key + "' is not a count of a known event";
        return {};
    }
    const nlohmann::json& known = entry.at("fields");
    for (const auto& [key, value] : fields.items()) {
        auto field = known.find(key);
        if (field == known.end())
            return "event '" + name + "': field '" + key + "' is not in the trace's table";
        if (!HasType(value, field->at("type")))
            return "event '" + name + "': field '" + key + "' is not of type " +
                   field->at("type").get<std::string>() + ": " + Shown(value);
    }
    // The loop above cannot notice an absent field, so the table is walked as well. Null fields
    // contain nothing and fail at the first required one.
    for (const auto& [key, field] : known.items())
        if (!field.value("optional", false) && !fields.contains(key))
            return "event '" + name + "': field '" + key + "' is missing";
    return {};
}

}  // namespace platform
