#pragma once
// The difficulty table as a picture: win rate, lives lost and time per level, one chart
// above the other with a line for each bot, drawn by the game's own renderer into a PNG.

#include <string>
#include <vector>

namespace zv::engine {
class Font;
}

namespace zv::difficulty {

struct LevelRow {
    int level = 0;
    int games = 0, won = 0, lost = 0, unfinished = 0;
    double livesLost = 0;  // mean over the decided plays
    double revives = 0;    // mean over the decided plays
    double seconds = 0;    // mean over the decided plays
    double winRate() const { return games ? double(won) / games : 0; }
};

// One bot's rows, a row for each level played, in the same levels for every bot.
struct BotRows {
    std::string name;
    std::vector<LevelRow> rows;
};

// Writes the chart of `bots` to `path` (1920×1080); `font` may be null (lines without text).
bool writeChart(const std::vector<BotRows>& bots, const std::string& title,
                const engine::Font* font, const std::string& path, std::string* error);

}  // namespace zv::difficulty
