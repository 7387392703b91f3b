#pragma once
// The trace: one JSON object per line with "t" (unscaled seconds, 3 decimals),
// "f" (frame number) and "ev", then the event's own fields.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv::engine {

// A JSON object built field by field, in insertion order.
class JsonObject {
  public:
    JsonObject& add(std::string_view key, std::string_view value);
    JsonObject& add(std::string_view key, const char* value) {
        return add(key, std::string_view(value));
    }
    JsonObject& add(std::string_view key, const std::string& value) {
        return add(key, std::string_view(value));
    }
    JsonObject& add(std::string_view key, bool value);
    JsonObject& add(std::string_view key, int value) { return add(key, std::int64_t(value)); }
    JsonObject& add(std::string_view key, std::int64_t value);
    JsonObject& add(std::string_view key, double value, int decimals = 4);
    JsonObject& add(std::string_view key, float value) { return add(key, double(value)); }
    JsonObject& add(std::string_view key, const JsonObject& nested);
    JsonObject& add(std::string_view key, const std::vector<std::string>& texts);  // an array
    const std::string& body() const { return body_; }
    std::string str() const { return "{" + body_ + "}"; }
    // Empty again, keeping its memory.
    void clear() { body_.clear(); }

  private:
    void key(std::string_view k);
    std::string body_;
};

std::string jsonQuote(std::string_view text);
// The same, at the end of `out`.
void appendQuoted(std::string& out, std::string_view text);

class Trace {
  public:
    void setOutput(std::ostream* out) { out_ = out; }
    bool enabled() const { return out_ != nullptr || !listeners_.empty(); }
    void setClock(double seconds, int frame) {
        seconds_ = seconds;
        frame_ = frame;
    }
    // Writes one event; `fields` adds the event's own fields. Nothing is built, nor
    // allocated, while nobody reads the trace.
    template <class Fields>
    void event(std::string_view ev, Fields&& fields) {
        if (enabled()) write(ev, std::function<void(JsonObject&)>(std::ref(fields)));
    }
    void event(std::string_view ev) {
        if (enabled()) write(ev, {});
    }
    // Writes out what is buffered: before the process ends on a fault, and before a
    // saved value can reach the disk, so that a killed run's trace holds it.
    void flush() {
        if (out_) out_->flush();
    }
    // Tests may listen to every line.
    void listen(std::function<void(const std::string& line)> listener) {
        listeners_.push_back(std::move(listener));
    }

  private:
    void write(std::string_view ev, const std::function<void(JsonObject&)>& fields);
    std::ostream* out_ = nullptr;
    std::vector<std::function<void(const std::string&)>> listeners_;
    double seconds_ = 0;
    int frame_ = 0;
    bool writing_ = false;
    JsonObject fields_;
    std::string line_;
};

}  // namespace zv::engine
