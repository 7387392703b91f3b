/*
 * Turns a replay into lines of text and reads such text back into a replay. A replay is a start
 * (seed, options, stored values) followed by entries in the order they happened; replayLine writes
 * one entry and parseBodyLine reads it, so the two must agree on words, field order and number
 * format. replayText joins the lines and puts a running digest after the start, after each check
 * and after the end. parseReplay takes the same steps while reading: it adds up the same digest,
 * checks the order of the entries and tells a finished recording from a cut one. A malformed line
 * makes the parse fail, while a digest that does not match is just noted in the result. loadReplay
 * adds reading from disk.
 */
#include "app/replay_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "backends/common/text_file.h"
#include "engine/trace.h"
#include "platform/parse.h"

namespace zv::app {

namespace {

using Kind = ReplayEntry::Kind;

// Hours of play in the window; far less than would strain memory.
constexpr std::size_t kMaxReplayBytes = std::size_t(64) << 20;

// The words accepted after "d". A new call that carries an answer also needs a branch in
// parseDevice and one in replayLine; with its name alone here it is read and written without an
// answer.
constexpr const char* kDeviceCalls[] = {"gpu",    "model",   "os",        "now",   "url",
                                        "share",  "vibrate", "standard",  "probe", "cancel",
                                        "notify", "quit",    "reminders", "allow", "lang"};
// The words accepted after "s"; "text" is answered by a quoted text, the other two by a number.
constexpr const char* kSettingCalls[] = {"text", "number", "range"};

// The shortest decimal that reads back as the same number, so that a replay's frame times and
// positions are the recorded ones to the last bit.
template <class T>
std::string exact(T value) {
    char buf[40];
    // Starts at the digits a type is sure to keep, 6 for float and 15 for double, and adds one
    // until the text reads back equal. So 0.1f gives "0.1" at once, while the double 1.0/60 needs
    // all 17 digits. The stop at 17 also ends the loop for a NaN, which equals nothing, not even
    // itself.
    for (int digits = std::is_same_v<T, float> ? 6 : 15;; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        T back{};
        parseNumber(buf, buf + std::strlen(buf), back);
        if (back == value || digits >= 17) return buf;
    }
}

// Finds the kind by comparing against the same names replayLine writes. HideFocus is also what
// comes back for an unknown name, so callers must look at `found` before using the result.
WindowInput::Kind inputKind(std::string_view name, bool& found) {
    for (int k = 0; k <= int(WindowInput::kLastKind); ++k)
        if (name == windowInputName(WindowInput::Kind(k))) {
            found = true;
            return WindowInput::Kind(k);
        }
    found = false;
    return WindowInput::Kind::HideFocus;
}

// What an input carries after its name.
enum class Carries { Nothing, Point, Amount, Text };
// Both replayLine and parseBodyLine choose their fields by this, which keeps the two in step. A
// new kind that carries something must be listed here: under the default its data would be left
// out of the line without any error.
Carries carries(WindowInput::Kind kind) {
    using K = WindowInput::Kind;
    switch (kind) {
        case K::PointerDown:
        case K::PointerMove:
        case K::PointerUp:
        case K::Screen:
            return Carries::Point;
        case K::Wheel:
        case K::TouchInput:
        case K::MoveFocus:
        case K::Touches:
            return Carries::Amount;
        case K::Key:
        case K::QuitPrompt:
        case K::SafeArea:
        case K::ReminderPrompt:
            return Carries::Text;
        default:
            return Carries::Nothing;
    }
}

// Gives the arguments with a leading space, so they can be appended straight to the quoted command
// name. parseCommand reads them back in this order.
std::string commandArguments(const Command& c) {
    using K = Command::Kind;
    if (c.kind == K::Press || c.kind == K::Key) return " " + engine::jsonQuote(c.argument);
    if (c.kind == K::Tap) return " " + exact(c.x) + " " + exact(c.y);
    return "";
}

// The words of one line: bare words and numbers, and texts in JSON quotes.
class Words {
  public:
    // Keeps a view and copies nothing, so the line's text must outlive this object and the words
    // bare() returns.
    explicit Words(std::string_view line) : rest_(line) {}

    bool done() const { return rest_.empty(); }

    // Takes one unquoted word and the single space after it. A quote in front is left for text()
    // to read. Two spaces in a row make the second call find an empty word, which is refused, so a
    // line has one spelling for its gaps.
    std::optional<std::string_view> bare() {
        if (rest_.empty() || rest_.front() == '"') return std::nullopt;
        std::size_t end = rest_.find(' ');
        std::string_view word = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
        if (word.empty()) return std::nullopt;
        return word;
    }

    template <class T>
    std::optional<T> number() {
        // The number must fill its whole word: "12" is read, "12x" is refused. The word is
        // consumed either way, so a caller cannot try it again as another type.
        auto word = bare();
        if (!word) return std::nullopt;
        T value{};
        auto [ptr, ec] = parseNumber(word->data(), word->data() + word->size(), value);
        if (ec != std::errc() || ptr != word->data() + word->size()) return std::nullopt;
        // Infinities and NaN would slip past range checks or spoil comparisons later, so they are
        // refused here for all callers.
        if constexpr (std::is_floating_point_v<T>)
            if (!std::isfinite(value)) return std::nullopt;
        return value;
    }

    // A text as jsonQuote writes it.
    std::optional<std::string> text() {
        // Undoes the quoting character by character until the closing quote. What follows must be
        // the end of the line or one space, so `"a"b` is refused. An unclosed text or an unlisted
        // escape gives nullopt.
        if (rest_.empty() || rest_.front() != '"') return std::nullopt;
        std::string out;
        for (std::size_t i = 1; i < rest_.size(); ++i) {
            char c = rest_[i];
            if (c == '"') {
                rest_ = rest_.substr(i + 1);
                if (!rest_.empty()) {
                    if (rest_.front() != ' ') return std::nullopt;
                    rest_ = rest_.substr(1);
                }
                return out;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (++i >= rest_.size()) return std::nullopt;
            switch (rest_[i]) {
                case '"':
                case '\\':
                    out += rest_[i];
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    // jsonQuote writes only control characters this way.
                    unsigned code = 0;
                    // `i` stands on the 'u', so the four hex digits are at i+1 to i+4 and the last
                    // of these must lie within the line before from_chars may read them.
                    if (i + 4 >= rest_.size()) return std::nullopt;
                    auto [ptr, ec] =
                        std::from_chars(rest_.data() + i + 1, rest_.data() + i + 5, code, 16);
                    if (ec != std::errc() || ptr != rest_.data() + i + 5 || code >= 0x20)
                        return std::nullopt;
                    out += char(code);
                    // Moves to the last hex digit; the loop's own ++i then steps past it.
                    i += 4;
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
        return std::nullopt;
    }

  private:
    std::string_view rest_;
};

// Reads one line of the start into `start` and returns the problem, or nullopt when all went well.
// Lines may come in any order, and one that is absent leaves its field as it was. A repeated line
// replaces the earlier value, except "store", which adds another pair.
std::optional<std::string> parseStartLine(std::string_view line, ReplayStart& start) {
    Words w(line);
    auto word = w.bare();
    if (!word) return "expected a word";
    if (*word == "from") {
        auto where = w.bare();
        if (!where || (*where != "window" && *where != "headless"))
            return "from must be window or headless";
        start.window = *where == "window";
    } else if (*word == "seed") {
        auto seed = w.number<std::uint64_t>();
        if (!seed) return "seed needs a whole number";
        start.seed = *seed;
    } else if (*word == "ads") {
        auto ads = w.bare();
        if (!ads || (*ads != "ready" && *ads != "none")) return "ads must be ready or none";
        start.adsReady = *ads == "ready";
    } else if (*word == "autoplay") {
        auto on = w.number<int>();
        if (!on || (*on != 0 && *on != 1)) return "autoplay must be 0 or 1";
        start.autoplay = *on == 1;
    } else if (*word == "bot") {
        auto name = w.bare();
        if (!name || !botModel(*name)) return "bot must name one of the bots of --bot";
        start.bot = std::string(*name);
    } else if (*word == "fps") {
        auto fps = w.number<int>();
        if (!fps || *fps < 0 || *fps > 1000) return "fps must be 0 (the window's) to 1000";
        start.fps = *fps;
    } else if (*word == "store") {
        auto key = w.text();
        // The value is read only once the key was, so a single test of `value` covers both. The
        // same chaining is used for the other lines with several fields.
        auto value = key ? w.number<std::int32_t>() : std::nullopt;
        if (!value) return "store needs a quoted key and a 32-bit whole number";
        start.store.emplace_back(*key, *value);
    } else {
        return "unknown line '" + std::string(*word) + "' before start";
    }
    if (!w.done()) return "unexpected words at the end";
    return std::nullopt;
}

// Walks the kinds from 0 up to Quit, so Quit has to stay the last of the enum for later names to
// be found.
std::optional<Command::Kind> commandKind(std::string_view name) {
    for (int k = 0; k <= int(Command::Kind::Quit); ++k)
        if (name == commandName(Command::Kind(k))) return Command::Kind(k);
    return std::nullopt;
}

// Reads what follows "c" or "m": the script's line number, the quoted name, then the arguments of
// that command. Words left over are not looked at here; parseBodyLine refuses them.
std::optional<std::string> parseCommand(Words& w, Command& c) {
    using K = Command::Kind;
    auto line = w.number<int>();
    auto name = line ? w.text() : std::nullopt;
    auto kind = name ? commandKind(*name) : std::nullopt;
    if (!kind) return "a command needs its script line number and its quoted name";
    c.line = *line;
    c.kind = *kind;
    if (c.kind == K::Press || c.kind == K::Key) {
        auto argument = w.text();
        if (!argument || argument->empty()) return "press and key need a quoted NAME";
        c.argument = *argument;
    } else if (c.kind == K::Tap) {
        auto x = w.number<float>();
        auto y = x ? w.number<float>() : std::nullopt;
        // `y` is empty when either number failed, and the test order makes sure neither is
        // dereferenced then. Both edges count as on the canvas, so 1920 1080 is accepted.
        if (!y || *x < 0 || *x > 1920 || *y < 0 || *y > 1080)
            return "tap needs X Y on the 1920x1080 canvas";
        c.x = *x;
        c.y = *y;
    }
    return std::nullopt;
}

// Reads the call's name and then its answer, if it has one. Calls such as "url" or "quit" have
// none and pass with the name alone.
std::optional<std::string> parseDevice(Words& w, ReplayEntry& e) {
    auto call = w.bare();
    bool known = false;
    for (const char* name : kDeviceCalls) known |= call && *call == name;
    if (!known) return "unknown device call";
    e.name = *call;
    if (e.name == "gpu" || e.name == "model" || e.name == "os" || e.name == "lang") {
        auto text = w.text();
        if (!text) return e.name + " needs its quoted answer";
        e.text = *text;
    } else if (e.name == "now") {
        struct Part {
            int* value;
            int least, most;
        };
        // Fields in the order replayLine writes them, each with its inclusive limits. Seconds go
        // up to 60 to leave room for a leap second.
        const Part parts[] = {{&e.when.year, 1970, 9999}, {&e.when.month, 1, 12},
                              {&e.when.day, 1, 31},       {&e.when.hour, 0, 23},
                              {&e.when.minute, 0, 59},    {&e.when.second, 0, 60}};
        for (const Part& part : parts) {
            auto n = w.number<int>();
            if (!n || *n < part.least || *n > part.most)
                return std::string("now needs year (1970-9999) month day hour minute second");
            *part.value = *n;
        }
    } else if (e.name == "probe" || e.name == "reminders") {
        auto yes = w.number<int>();
        if (!yes || (*yes != 0 && *yes != 1)) return e.name + " answers 0 or 1";
        e.number = *yes;
    } else if (e.name == "notify") {
        auto id = w.number<int>();
        if (!id) return std::string("notify answers a whole number");
        e.number = *id;
    }
    return std::nullopt;
}

// Reads one line after the start into `e`, returning the problem or nullopt. It judges the line by
// itself; whether it may come at this point of the play is for parseReplay to decide.
std::optional<std::string> parseBodyLine(std::string_view line, ReplayEntry& e) {
    Words w(line);
    auto word = w.bare();
    if (!word) return "expected a word";
    // A leading '+' marks something given inside a frame and is taken off before the word is
    // looked up. Calling front() is fine because bare() does not return an empty word.
    e.inFrame = word->front() == '+';
    if (e.inFrame) word = word->substr(1);
    bool isInput = false;
    // Looked up before the chain below, where input names are tested ahead of "c", "watch", "end"
    // and the rest. A new input name must therefore differ from all those words, or its lines and
    // theirs would be confused.
    const WindowInput::Kind input = inputKind(*word, isInput);
    if (*word == "boot") {
        e.kind = Kind::Boot;
    } else if (*word == "f") {
        auto dt = w.number<double>();
        if (!dt || *dt < 0) return "a frame needs its time in seconds >= 0";
        e.kind = Kind::Frame;
        e.number = *dt;
    } else if (isInput) {
        e.kind = Kind::Input;
        e.input.kind = input;
        switch (carries(input)) {
            case Carries::Point: {
                auto x = w.number<float>();
                auto y = x ? w.number<float>() : std::nullopt;
                if (!y) return std::string(*word) + " needs two numbers";
                e.input.at = {*x, *y};
                break;
            }
            case Carries::Amount: {
                auto amount = w.number<float>();
                if (!amount) return std::string(*word) + " needs a number";
                e.input.amount = *amount;
                break;
            }
            case Carries::Text: {
                auto text = w.text();
                if (!text) return std::string(*word) + " needs a quoted name";
                e.input.key = *text;
                break;
            }
            case Carries::Nothing:
                break;
        }
        // The numbers the window gives as whole ones, within what it can give.
        auto whole = [](float value, float least, float most) {
            return value == std::floor(value) && value >= least && value <= most;
        };
        // The amount is a float, so 2.5 would parse; the checks here refuse it and anything
        // outside the range before it is kept as an input.
        if (input == WindowInput::Kind::MoveFocus && !whole(e.input.amount, 0, 5))
            return std::string("focus needs a move from 0 to 5");
        if (input == WindowInput::Kind::Touches && !whole(e.input.amount, 0, kMostTouches))
            return "touches needs a whole number from 0 to " + std::to_string(kMostTouches);
        if (input == WindowInput::Kind::TouchInput && !whole(e.input.amount, 0, 1))
            return std::string("touchinput needs 0 or 1");
        if (input == WindowInput::Kind::Screen &&
            !(whole(e.input.at.x, 0, kLargestScreen) && whole(e.input.at.y, 0, kLargestScreen)))
            return "screen needs a whole width and height from 0 to " +
                   std::to_string(kLargestScreen);
    } else if (*word == "c" || *word == "m") {
        e.kind = Kind::Command;
        // `number` serves as a flag here: 1 for "m", whose quoted script line comes before the
        // command, and 0 for "c". replayLine picks the word by the same flag.
        e.number = *word == "m";
        if (e.number != 0) {
            auto text = w.text();
            if (!text) return std::string("a monkey's command needs its quoted script line");
            e.text = *text;
        }
        if (auto problem = parseCommand(w, e.command)) return problem;
    } else if (*word == "watch") {
        e.kind = Kind::Watch;
    } else if (*word == "d") {
        e.kind = Kind::Device;
        if (auto problem = parseDevice(w, e)) return problem;
    } else if (*word == "s") {
        e.kind = Kind::Setting;
        auto call = w.bare();
        bool known = false;
        // The comparison is reached only when a word was read, so a bare "s" ends in the error
        // below instead of dereferencing nothing.
        for (const char* name : kSettingCalls) known |= call && *call == name;
        auto key = known ? w.text() : std::nullopt;
        if (!key) return "a setting needs text, number or range and a quoted key";
        e.name = *call;
        e.key = *key;
        if (e.name == "text") {
            auto text = w.text();
            if (!text) return "a text setting needs its quoted answer";
            e.text = *text;
        } else {
            auto number = w.number<double>();
            if (!number) return "a number setting needs its answer";
            e.number = *number;
        }
    } else if (*word == "v") {
        e.kind = Kind::Voices;
        auto same = w.number<std::int64_t>();
        auto inUse = same ? w.number<int>() : std::nullopt;
        auto peak = inUse ? w.number<int>() : std::nullopt;
        auto failed = peak ? w.number<int>() : std::nullopt;
        if (!failed || *same < 0 || *inUse < 0 || *peak < 0 || *failed < 0)
            return "v needs four whole numbers >= 0";
        e.number = double(*same);
        e.voices = {*inUse, *peak, *failed};
    } else if (*word == "u" || *word == "k") {
        // Both lines share their parsing, but "k" has no first number. "u 3 2" gives number 3 and
        // count 2; "k 120" gives number 0 and count 120.
        e.kind = *word == "u" ? Kind::Unsaved : Kind::Check;
        auto same = e.kind == Kind::Unsaved ? w.number<std::int64_t>() : std::int64_t(0);
        auto count = same ? w.number<std::int64_t>() : std::nullopt;
        if (!count || *same < 0 || *count < 0) return std::string(*word) + " needs whole numbers";
        e.number = double(*same);
        e.count = *count;
    } else if (*word == "l" || *word == "a") {
        e.kind = Kind::Outside;
        // Keeps which of the two words it was, 1 for "a" and 0 for "l", so that the line is
        // written back the same.
        e.number = *word == "a";
        auto text = w.text();
        if (!text) return std::string(*word) + " needs a quoted trace line";
        e.text = *text;
    } else if (*word == "end") {
        e.kind = Kind::End;
        auto frames = w.number<std::int64_t>();
        if (!frames || *frames < 0) return "end needs the number of frames";
        e.number = double(*frames);
    } else {
        return "unknown line '" + std::string(*word) + "'";
    }
    // Checked after the branches because it needs the kind. "+f 0.5" is refused, since a frame is
    // not inside a frame, and so is a "c" line without its '+'. Inputs and "watch" may come with
    // or without it.
    const bool framed = e.kind == Kind::Input || e.kind == Kind::Command || e.kind == Kind::Watch;
    if (e.inFrame && !framed) return "only inputs are given inside a frame";
    if (e.kind == Kind::Command && !e.inFrame) return "commands are given inside a frame";
    if (!w.done()) return "unexpected words at the end";
    return std::nullopt;
}

}  // namespace

// Takes a line without its newline. Each byte is made unsigned first: where char is signed, a byte
// above 127 would otherwise flip the upper bits of the state too and give another digest on other
// platforms.
void ReplayDigest::add(std::string_view line) {
    // FNV-1a over the line and its newline.
    for (char c : line) state_ = (state_ ^ std::uint8_t(c)) * 1099511628211ull;
    // The newline marks where lines end, so "ab" then "c" differs from "a" then "bc".
    state_ = (state_ ^ std::uint8_t('\n')) * 1099511628211ull;
}

// Padded with zeros to 16 digits, which with the terminator fills the buffer of 17. The fixed
// width and lower case matter, as parseReplay compares the text and not the number.
std::string ReplayDigest::hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(state_));
    return text;
}

// Gives the lines after the magic one, up to and including "start", the word at which parseReplay
// switches from options to entries. Nothing may be added behind it.
std::vector<std::string> replayStartLines(const ReplayStart& start) {
    std::vector<std::string> lines;
    lines.push_back(start.window ? "from window" : "from headless");
    // Written as an integer and not through exact(), because a double cannot hold all 64-bit
    // seeds: above 2^53 neighbouring values merge.
    lines.push_back("seed " + std::to_string(start.seed));
    lines.push_back(start.adsReady ? "ads ready" : "ads none");
    lines.push_back(start.autoplay ? "autoplay 1" : "autoplay 0");
    // Recordings of the perfect bot, the one there was before any other, keep their lines.
    if (start.bot != kPerfectBot) lines.push_back("bot " + start.bot);
    lines.push_back("fps " + std::to_string(start.fps));
    for (auto& [key, value] : start.store)
        lines.push_back("store " + engine::jsonQuote(key) + " " + std::to_string(value));
    lines.push_back("start");
    return lines;
}

// Tells after which entries the digest is written. The one after the start is not an entry's and
// is written separately by replayText.
bool digestFollows(const ReplayEntry& entry) {
    return entry.kind == Kind::Check || entry.kind == Kind::End;
}

std::string digestLine(const ReplayDigest& digest) {
    return "sum " + digest.hex();
}

// The reason is quoted, so one holding quotes or line breaks still takes a single line.
std::string cutLine(const std::string& why) {
    return "cut " + engine::jsonQuote(why);
}

// Builds the whole file. The digest runs on from the magic line and is not reset, so each one
// written depends on all the lines before it. The digest lines themselves go straight to `text`
// and are left out of the sum, just as parseReplay leaves them out.
std::string replayText(const Replay& replay) {
    ReplayDigest digest;
    std::string text;
    auto add = [&](const std::string& line) {
        digest.add(line);
        text += line + "\n";
    };
    add(std::string(kReplayMagic));
    for (const std::string& line : replayStartLines(replay.start)) add(line);
    text += digestLine(digest) + "\n";
    for (const ReplayEntry& entry : replay.entries) {
        add(replayLine(entry));
        if (digestFollows(entry)) text += digestLine(digest) + "\n";
    }
    if (!replay.cut.empty()) add(cutLine(replay.cut));
    return text;
}

// Writes one entry without its newline. Counts held in the double `number` pass through int64, so
// 3 comes out as "3" and not "3.000000"; frame times, positions and setting answers go through
// exact().
std::string replayLine(const ReplayEntry& e) {
    std::string out = e.inFrame ? "+" : "";
    switch (e.kind) {
        case Kind::Boot:
            out += "boot";
            break;
        case Kind::Frame:
            out += "f " + exact(e.number);
            break;
        case Kind::Input:
            out += windowInputName(e.input.kind);
            switch (carries(e.input.kind)) {
                case Carries::Point:
                    out += " " + exact(e.input.at.x) + " " + exact(e.input.at.y);
                    break;
                case Carries::Amount:
                    out += " " + exact(e.input.amount);
                    break;
                case Carries::Text:
                    out += " " + engine::jsonQuote(e.input.key);
                    break;
                case Carries::Nothing:
                    break;
            }
            break;
        case Kind::Command:
            out += e.number != 0 ? "m " + engine::jsonQuote(e.text) + " " : "c ";
            out += std::to_string(e.command.line) + " " +
                   engine::jsonQuote(commandName(e.command.kind)) + commandArguments(e.command);
            break;
        case Kind::Watch:
            out += "watch";
            break;
        case Kind::Device:
            out += "d " + e.name;
            if (e.name == "gpu" || e.name == "model" || e.name == "os" || e.name == "lang")
                out += " " + engine::jsonQuote(e.text);
            if (e.name == "now")
                for (int part : {e.when.year, e.when.month, e.when.day, e.when.hour, e.when.minute,
                                 e.when.second})
                    out += " " + std::to_string(part);
            if (e.name == "probe" || e.name == "notify" || e.name == "reminders")
                out += " " + std::to_string(std::int64_t(e.number));
            break;
        case Kind::Setting:
            out += "s " + e.name + " " + engine::jsonQuote(e.key) + " " +
                   (e.name == "text" ? engine::jsonQuote(e.text) : exact(e.number));
            break;
        case Kind::Voices:
            out += "v " + std::to_string(std::int64_t(e.number)) + " " +
                   std::to_string(e.voices.inUse) + " " + std::to_string(e.voices.peak) + " " +
                   std::to_string(e.voices.failed);
            break;
        case Kind::Unsaved:
            out += "u " + std::to_string(std::int64_t(e.number)) + " " + std::to_string(e.count);
            break;
        case Kind::Check:
            out += "k " + std::to_string(e.count);
            break;
        case Kind::Outside:
            out += (e.number != 0 ? "a " : "l ") + engine::jsonQuote(e.text);
            break;
        case Kind::End:
            out += "end " + std::to_string(std::int64_t(e.number));
            break;
    }
    return out;
}

// Goes through the text line by line, keeping the state that single lines cannot show: started,
// booted, framed, complete and cut. On failure it returns nullopt and, if `error` is given, the
// line number and reason. A replay that stops without an end line is still returned, with
// `complete` false.
std::optional<Replay> parseReplay(std::string_view text, std::string* error) {
    auto fail = [&](int number, const std::string& why) -> std::optional<Replay> {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    auto notOurs = [&]() -> std::optional<Replay> {
        if (error)
            *error = "not a replay of this game (it does not begin with \"" +
                     std::string(kReplayMagic) + "\")";
        return std::nullopt;
    };
    Replay replay;
    ReplayDigest digest;
    // The first of the lines the next digest covers, and the line (the start's or the end's)
    // after which a digest is owed.
    int coveredFrom = 2, owedBy = 0;
    const char* owedAfter = "start";
    // Keeps the first finding. As the digest runs on, one changed line makes the later digests
    // differ as well, and the first mismatch is the one closest to the change.
    auto edited = [&](std::string what) {
        if (replay.edited.empty()) replay.edited = std::move(what);
    };
    // Called when some other line comes where a digest was due. It clears the debt, so the same
    // gap is not reported again.
    auto owedDigest = [&] {
        if (owedBy)
            edited("line " + std::to_string(owedBy) + ": the " + owedAfter +
                   " of the recording has no digest after it");
        owedBy = 0;
    };
    bool started = false, booted = false, framed = false;
    std::size_t pos = 0;
    for (int number = 1; pos < text.size(); ++number) {
        const std::size_t newline = text.find('\n', pos);
        // A line without its newline is where a run that did not close stopped writing.
        if (newline == std::string_view::npos) break;
        const std::string_view line = text.substr(pos, newline - pos);
        pos = newline + 1;
        if (number == 1) {
            if (line == kUndigestedReplayMagic)
                replay.digested = false;
            else if (line != kReplayMagic)
                return notOurs();
            digest.add(line);
            continue;
        }
        // Handled before digest.add below, because digest lines are not part of the sum. Before
        // "start", or in a replay without digests, such a line falls through and is refused as
        // unknown.
        if (started && replay.digested && line.starts_with("sum ")) {
            if (line.substr(4) != digest.hex())
                edited("line " + std::to_string(number) + ": the digest does not match lines " +
                       std::to_string(coveredFrom) + " to " + std::to_string(number - 1) +
                       (coveredFrom == 2 ? ", the recording's start: its seed, options and "
                                           "stored values"
                                         : ""));
            // The debt is settled even by a digest that does not match, since that was noted
            // already.
            owedBy = 0;
            coveredFrom = number + 1;
            continue;
        }
        owedDigest();
        digest.add(line);
        // A cut line and an end line both close the recording. With the next check this means a
        // replay is not both cut and complete.
        if (!replay.cut.empty()) return fail(number, "more lines after the line saying it was cut");
        if (replay.complete) return fail(number, "more lines after the end line");
        if (!started) {
            if (line == "start") {
                started = true;
                if (replay.digested) owedBy = number;
            } else if (auto problem = parseStartLine(line, replay.start)) {
                return fail(number, *problem);
            }
            continue;
        }
        if (line.starts_with("cut ")) {
            Words w(line.substr(4));
            std::optional<std::string> why = w.text();
            if (!why || !w.done()) return fail(number, "cut needs its quoted reason");
            // An empty `cut` means the recording was not cut, here and in replayText, so an empty
            // reason is replaced by words to keep the fact.
            replay.cut = why->empty() ? "the disk refused it" : *why;
            replay.cutLine = number;
            continue;
        }
        ReplayEntry entry;
        if (auto problem = parseBodyLine(line, entry)) return fail(number, *problem);
        // The order of play: one boot, frames after it, and '+' lines only once there has been a
        // frame. Inputs outside a frame may come earlier, even before the boot.
        if (entry.kind == Kind::Boot && booted) return fail(number, "a second boot");
        if (entry.kind == Kind::Frame && !booted) return fail(number, "a frame before the boot");
        if (entry.inFrame && !framed) return fail(number, "a frame's input before any frame");
        booted |= entry.kind == Kind::Boot;
        framed |= entry.kind == Kind::Frame;
        replay.complete = entry.kind == Kind::End;
        if (replay.complete && replay.digested) {
            owedBy = number;
            owedAfter = "end";
        }
        replay.entries.push_back(std::move(entry));
    }
    if (!started) {
        // `pos` is still 0 when not one full line was found. An empty text is then not a replay at
        // all, while a magic word without its newline is a recording that stopped very early and
        // gets the message below.
        if (pos == 0 && !text.starts_with(kReplayMagic) &&
            !text.starts_with(kUndigestedReplayMagic))
            return notOurs();
        if (error) *error = "the replay stops before its play begins";
        return std::nullopt;
    }
    // A run cut off after its start may not have written the start's digest; an ended one has.
    if (replay.complete) owedDigest();
    return replay;
}

// Reads and parses the file, putting the path in front of whichever reason comes back. `error` may
// be null and is left alone on success. A replay with a digest mismatch loads as well, so the
// caller has to look at its `edited` text.
std::optional<Replay> loadReplay(const std::string& path, std::string* error) {
    std::string why;
    std::optional<std::string> text = readTextFile(path, kMaxReplayBytes, &why);
    if (!text) {
        if (error) *error = "cannot read the replay " + path + ": " + why;
        return std::nullopt;
    }
    std::optional<Replay> replay = parseReplay(*text, &why);
    if (!replay && error) *error = "the replay " + path + " is unusable: " + why;
    return replay;
}

}  // namespace zv::app
