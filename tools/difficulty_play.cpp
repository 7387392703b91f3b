/*
 * Turns a game's trace lines into the result of one play. jsonField cuts a value out of a line by
 * plain text search, and PlayReader::read uses those values to step from waiting for Start,
 * through playing, to decided. The lives counter is followed while waiting too, so its last value
 * before Start is the baseline for the first loss.
 */
#include "tools/difficulty_play.h"

#include <charconv>

namespace zv::difficulty {

std::string_view jsonField(std::string_view line, std::string_view key) {
    std::string pattern = "\"";
    pattern.append(key).append("\":");
    // The quotes and colon in the pattern keep a value from matching as a key: in
    // "ev":"text","text":"x 3" the key text finds x 3.
    const std::size_t at = line.find(pattern);
    if (at == std::string_view::npos) return {};
    std::string_view rest = line.substr(at + pattern.size());
    if (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
        return rest.substr(0, rest.find('"'));
    }
    return rest.substr(0, rest.find_first_of(",}"));
}

namespace {

double number(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The number in a counter's text as the player reads it ("x 3").
int counter(std::string_view text) {
    const std::size_t digit = text.find_first_of("0123456789");
    return digit == std::string_view::npos ? -1 : int(number(text.substr(digit)));
}

}  // namespace

bool PlayReader::read(std::string_view line) {
    if (decided()) return true;
    const std::string_view ev = jsonField(line, "ev");
    const std::string_view obj = jsonField(line, "obj");
    const double t = number(jsonField(line, "t"));
    const auto levelEvent = [&](std::string_view status) {
        return ev == "analytics" && jsonField(line, "status") == status &&
               jsonField(line, "p2") == level_;
    };
    if (ev == "text" && obj == "lifeCountText") {
        // The counter is set before the play starts; only what it loses after counts.
        const int lives = counter(jsonField(line, "text"));
        // A drop from 3 to 1 adds 2; a rise only moves the baseline, and -1 means there was no
        // number to compare.
        if (started_ && lives_ >= 0 && lives >= 0 && lives < lives_)
            play_.livesLost += lives_ - lives;
        lives_ = lives;
    } else if (!started_) {
        started_ = levelEvent("Start");
        // Rewritten while waiting, so the value that stays is the time of the Start line.
        startedAt_ = t;
    } else if (ev == "tap" && obj == "reviveBtn") {
        play_.revives++;
    } else if (levelEvent("Complete")) {
        play_.outcome = Play::Won;
    } else if (ev == "active" && obj == "replayBtn" && jsonField(line, "on") == "true") {
        play_.outcome = Play::Lost;
    }
    if (decided()) play_.seconds = t - startedAt_;
    return decided();
}

}  // namespace zv::difficulty
