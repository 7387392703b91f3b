/*
 * Turns events into single lines of JSON and hands each to the output stream and the listeners. A
 * JsonObject holds only the comma-separated fields, without braces, so that Trace::write() can
 * join them on to the line's fixed head and a nested object can be wrapped where it is added. Keys
 * and texts pass through appendQuoted(), which keeps line breaks inside a value from splitting a
 * line.
 */
#include "engine/trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace zv::engine {

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    // Unsigned, so that UTF-8 bytes above 127 are copied as they are and not taken for control
    // characters below 0x20.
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
}

std::string jsonQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    appendQuoted(out, text);
    return out;
}

// Adds the comma before every field but the first. Keys are not checked for duplicates.
void JsonObject::key(std::string_view k) {
    if (!body_.empty()) body_ += ',';
    appendQuoted(body_, k);
    body_ += ':';
}

JsonObject& JsonObject::add(std::string_view k, std::string_view value) {
    key(k);
    appendQuoted(body_, value);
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
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(value)) {
        body_ += "null";
        return *this;
    }
    char buf[64];
    const int written = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    // snprintf returns the length it wanted, which can exceed the buffer, so the view is cut to
    // what was stored.
    std::string_view s(buf, written < 0 ? 0 : std::min<std::size_t>(written, sizeof buf - 1));
    // Trim trailing zeros so that 0.4 reads as 0.4, not 0.4000.
    if (s.find('.') != std::string_view::npos) {
        while (!s.empty() && s.back() == '0') s.remove_suffix(1);
        // 3.0 has become "3." by now and loses its point. A number printed without a point skips
        // the trimming, so 100 keeps its zeros.
        if (!s.empty() && s.back() == '.') s.remove_suffix(1);
    }
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is trimmed to "-0".
    if (s == "-0") s = "0";
    body_ += s;
    return *this;
}

JsonObject& JsonObject::add(std::string_view k, const JsonObject& nested) {
    key(k);
    body_ += '{';
    body_ += nested.body_;
    body_ += '}';
    return *this;
}

JsonObject& JsonObject::add(std::string_view k, const std::vector<std::string>& texts) {
    key(k);
    body_ += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i) body_ += ',';
        appendQuoted(body_, texts[i]);
    }
    body_ += ']';
    return *this;
}

void Trace::write(std::string_view ev, const std::function<void(JsonObject&)>& fields) {
    // The line and its fields are built in the memory of the last line, so that a frame's
    // events allocate nothing; a line written while another is being built has its own.
    JsonObject own;
    std::string ownLine;
    // True when a field writer or a listener raises an event during another write; using the
    // shared buffers then would overwrite the outer line.
    const bool nested = std::exchange(writing_, true);
    JsonObject& o = nested ? own : fields_;
    std::string& line = nested ? ownLine : line_;
    o.clear();
    char head[64];
    std::snprintf(head, sizeof head, "{\"t\":%.3f,\"f\":%d,\"ev\":", seconds_, frame_);
    line.assign(head);
    appendQuoted(line, ev);
    if (fields) fields(o);
    if (!o.body().empty()) {
        line += ',';
        line += o.body();
    }
    line += '}';
    if (out_) *out_ << line << '\n';
    for (auto& l : listeners_) l(line);
    // Restores the earlier value: an inner write leaves the flag set, and only the outermost
    // clears it, after the listeners have run.
    writing_ = nested;
}

}  // namespace zv::engine
