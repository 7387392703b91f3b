#pragma once
// What one game of the difficulty table found: the bot's first play of the level it was
// started on, read from the game's trace line by line as the game runs.

#include <string>
#include <string_view>

namespace zv::difficulty {

struct Play {
    enum Outcome { Unfinished, Won, Lost } outcome = Unfinished;
    double seconds = 0;  // from the level's start to its win or its end-of-play screen
    int livesLost = 0;   // every life the counter lost, those before a revive too
    int revives = 0;     // videos watched to go on
};

// Reads the trace of a game started on `level`. The play begins with the level's Start
// event; it is won by the level's Complete event and lost when the replay button shows
// (a revive keeps it going; its Fail events do not end it).
class PlayReader {
  public:
    explicit PlayReader(int level) : level_(std::to_string(level)) {}
    // One trace line; true once the play is decided, after which lines are ignored.
    bool read(std::string_view line);
    bool decided() const { return play_.outcome != Play::Unfinished; }
    const Play& play() const { return play_; }

  private:
    std::string level_;
    bool started_ = false;
    double startedAt_ = 0;
    int lives_ = -1;
    Play play_;
};

// The text or number after `"key":` in one line of JSON, without quotes; empty if absent.
std::string_view jsonField(std::string_view line, std::string_view key);

}  // namespace zv::difficulty
