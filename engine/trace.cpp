/*
 * Writes trace events as single lines of JSON, built by appending text. The add() functions put a
 * key and its value into the object's body and return the object, so calls can be chained.
 * Trace::write() sets time, frame and event name before those fields, then gives the line to the
 * stream and the listeners. Repeated keys are not detected.
 */
#include "engine/trace.h"

#include <cmath>
#include <cstdio>

namespace zv::engine {

std::string jsonQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    // With a signed char, bytes of UTF-8 text would be negative, fall below 0x20 and be escaped as
    // control characters; as unsigned they pass through unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

// Leaves the body ending in a colon, so the caller must append exactly one value next.
void JsonObject::key(std::string_view k) {
    if (!body_.empty()) body_ += ',';
    body_ += jsonQuote(k);
    body_ += ':';
}

JsonObject& JsonObject::add(std::string_view k, std::string_view value) {
    key(k);
    body_ += jsonQuote(value);
    return *this;
}

JsonObject& JsonObject::add(std::string_view k, bool value) {
    key(k);
    body_ += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::add(std::string_view k, std::int64_t value) {
    key(k);
    body_ += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::add(std::string_view k, double value, int decimals) {
    key(k);
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(value)) {
        body_ += "null";
        return *this;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    // Trim trailing zeros so that 0.4 reads as 0.4, not 0.4000.
    std::string s = buf;
    // Only text with a point is trimmed, or 100 with no decimals would shrink to 1. With three
    // decimals, 2 is printed as 2.000, cut to "2." and then to "2".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A tiny negative such as -0.0004 rounds to -0.000 and is trimmed to "-0".
    if (s == "-0") s = "0";
    body_ += s;
    return *this;
}

JsonObject& JsonObject::add(std::string_view k, const JsonObject& nested) {
    key(k);
    body_ += nested.str();
    return *this;
}

JsonObject& JsonObject::add(std::string_view k, const std::vector<std::string>& texts) {
    key(k);
    body_ += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) body_ += (i ? "," : "") + jsonQuote(texts[i]);
    body_ += ']';
    return *this;
}

void Trace::write(std::string_view ev, const std::function<void(JsonObject&)>& fields) {
    JsonObject o;
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", seconds_);
    std::string line = "{\"t\":";
    line += t;
    line += ",\"f\":" + std::to_string(frame_) + ",\"ev\":" + jsonQuote(ev);
    if (fields) fields(o);
    // The comma is added only when there are fields, so an event without them still ends as valid
    // JSON.
    if (!o.body().empty()) line += "," + o.body();
    line += "}";
    // Listeners get the line without the newline, and get it even when no stream is set.
    if (out_) *out_ << line << '\n';
    for (auto& l : listeners_) l(line);
}

}  // namespace zv::engine
