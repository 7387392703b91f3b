// The difficulty table: the bot of --autoplay plays each level on many seeds, every game a
// headless run of the real game started on that level, several at a time over the cores,
// as the perfect bot or as the bots that play like a person (--bot). For each bot and level
// it writes how often the bot won its first play there, the lives it lost and how long the
// play took, as a CSV file of every game, a Markdown table by level and a PNG chart, into
// one folder.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/autoplay.h"
#include "app/startup.h"
#include "engine/font.h"
#include "tools/difficulty_chart.h"
#include "tools/difficulty_play.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace zv::difficulty;

namespace {

// The defaults named here are set in Options and in main, so a change to one needs the other.
constexpr const char* kUsage = R"(Usage: zarvella-difficulty [options]

Plays levels with the bot of --autoplay on several seeds and writes, into a folder,
games.csv (one line a game), difficulty.md (a table by level for each bot) and
difficulty.png (win rate, lives lost and seconds per level, a line for each bot). Each
game is a headless run started on its level with the network up, so that a revive
through the video works; the bot's first play of that level counts: won, lost (the
replay button shows) or unfinished (the game's time ran out first).

  --bots A,B,...   the bots that play, as the game's --bot names them: perfect (it
                   reads the game at once and exactly), quick, typical, slow (a
                   person's reaction, finger and look-ahead); default perfect
  --levels A-B     the levels to play (default 1-50)
  --seeds N        games per level, on seeds 1..N (default 10)
  --first-seed K   the first seed (default 1)
  --seconds S      the most game time one game may take (default 300)
  --jobs J         games at once (default: the number of cores)
  --out DIR        the folder for the files (default difficulty)
  --game PATH      the game binary (default: zarvella beside this tool)
  -h, --help       this text
)";

// A `jobs` of 0 and an empty `game` stand for "not given"; main fills them in after parsing.
struct Options {
    int firstLevel = 1, lastLevel = 50, seeds = 10, firstSeed = 1, seconds = 300, jobs = 0;
    std::vector<std::string> bots = {"perfect"};
    fs::path out = "difficulty", game;
};

// A comma-separated list of bots, each known and named once.
bool botList(std::string_view text, std::vector<std::string>& bots) {
    // The given list replaces the default bot instead of adding to it.
    bots.clear();
    while (true) {
        // Without a comma find() gives npos and the name is all the text left. "slow,perfect"
        // yields "slow", drops 5 characters, then yields "perfect", which is as long as the rest
        // and ends the loop.
        const std::string_view name = text.substr(0, text.find(','));
        // A repeated name has to be refused, because summarise() picks games by bot name and would
        // count both sets in each table.
        if (!zv::app::botModel(name) || std::find(bots.begin(), bots.end(), name) != bots.end())
            return false;
        bots.emplace_back(name);
        if (name.size() == text.size()) return true;
        text.remove_prefix(name.size() + 1);
    }
}

// The whole text must be the number: "4x" stops short of the end, and empty or overflowing text
// gives an error code. `value` may already be changed when this returns false, so callers must
// give up then.
bool wholeNumber(std::string_view text, int& value, int lowest) {
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && at == end && value >= lowest;
}

// False with a message on a bad command line.
bool parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Every option takes a value, so the last argument cannot be an option by itself. Its name
        // has not been looked at yet, hence a message that covers both mistakes.
        if (i + 1 >= argc) {
            error = "unknown option or missing value: " + std::string(arg);
            return false;
        }
        const std::string_view value = argv[++i];
        bool ok = true;
        // The && order matters: the first level is stored before it serves as the lowest value for
        // the last one. "5-2" thus fails on 2 < 5, and "7-7" is a single level.
        if (arg == "--levels") {
            const std::size_t dash = value.find('-');
            ok = dash != std::string_view::npos &&
                 wholeNumber(value.substr(0, dash), o.firstLevel, 1) &&
                 wholeNumber(value.substr(dash + 1), o.lastLevel, o.firstLevel) &&
                 o.lastLevel <= 100;
        } else if (arg == "--bots") {
            ok = botList(value, o.bots);
        } else if (arg == "--seeds") {
            ok = wholeNumber(value, o.seeds, 1);
        } else if (arg == "--first-seed") {
            ok = wholeNumber(value, o.firstSeed, 0);
        } else if (arg == "--seconds") {
            ok = wholeNumber(value, o.seconds, 1);
        } else if (arg == "--jobs") {
            ok = wholeNumber(value, o.jobs, 1);
        } else if (arg == "--out") {
            o.out = std::string(value);
        } else if (arg == "--game") {
            o.game = std::string(value);
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
        if (!ok) {
            error = "bad value for " + std::string(arg) + ": " + std::string(value);
            return false;
        }
    }
    return true;
}

// One slot of the work list: main sets bot, level and seed, and runGame fills in the rest. When
// `failure` is set, the game is left out of the files and averages.
struct Game {
    std::string bot;
    int level = 0, seed = 0;
    Play play;
    std::string failure;  // the game could not be run or ended badly
};

// Runs one game and reads its trace until the play is decided; then the game is stopped,
// as nothing after it counts.
void runGame(const Options& o, Game& g) {
    // Named locals, because the argument array holds pointers into them until the spawn has
    // returned.
    const std::string seed = std::to_string(g.seed), seconds = std::to_string(o.seconds);
    const std::string level = "HighestUnlockedLevel=" + std::to_string(g.level);
    const std::string game = o.game.string();
    // `--trace -` writes the trace to standard output, which the spawn actions turn into the pipe
    // read below. The list must end in a null pointer.
    const char* args[] = {game.c_str(),    "--headless", "--autoplay",  "--bot",      g.bot.c_str(),
                          "--net",         "up",         "--seed",      seed.c_str(), "--seconds",
                          seconds.c_str(), "--set",      level.c_str(), "--trace",    "-",
                          nullptr};
    int out[2];
    // Other workers spawn games at the same time. Without O_CLOEXEC their children could inherit
    // this pipe's write end, and the reading here would not see its end until they had finished as
    // well.
    if (pipe2(out, O_CLOEXEC) != 0) {
        g.failure = std::string("no pipe: ") + std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 does not carry the close-on-exec flag, so it stays open in the game as
    // its standard output.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, game.c_str(), &actions, nullptr, const_cast<char* const*>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or getline would never reach the end of the trace.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        g.failure = "cannot start " + game + ": " + std::strerror(spawned);
        return;
    }
    PlayReader reader(g.level);
    // From here the FILE owns the descriptor, and fclose closes both.
    std::unique_ptr<FILE, decltype(&fclose)> trace(fdopen(out[0], "r"), fclose);
    // getline allocates this buffer and grows it as needed, so it is released with free() after
    // the loop, not once a line.
    char* line = nullptr;
    std::size_t capacity = 0;
    ssize_t length;
    while (trace && (length = getline(&line, &capacity, trace.get())) > 0)
        if (reader.read(std::string_view(line, std::size_t(length)))) break;
    std::free(line);
    // The child has not been waited for yet, so its pid cannot have passed to another process,
    // even if it has already ended.
    if (reader.decided()) kill(pid, SIGKILL);
    // Closed before the wait, so that a game still writing cannot hang on a full pipe that nobody
    // reads.
    trace.reset();
    int status = 0;
    waitpid(pid, &status, 0);
    g.play = reader.play();
    // A decided game was killed, so its exit status says nothing. An undecided one that exited
    // with 0 ran out of time and counts as unfinished, not as failed.
    if (!reader.decided() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        g.failure = "the game failed (" + g.bot + " bot, seed " + seed + ", level " +
                    std::to_string(g.level) + ")";
}

// Adds up lives, revives and seconds over the decided games, then turns the sums into means. With
// 6 won, 3 lost and 1 unfinished, `games` is 10 but the means divide by 9.
LevelRow summarise(const std::string& bot, int level, const std::vector<Game>& games) {
    LevelRow row;
    row.level = level;
    int decided = 0;
    for (const Game& g : games) {
        // Failed games are missing from `games` as well, so a row can show fewer games than there
        // were seeds.
        if (g.bot != bot || g.level != level || !g.failure.empty()) continue;
        row.games++;
        if (g.play.outcome == Play::Unfinished) {
            row.unfinished++;
            continue;
        }
        (g.play.outcome == Play::Won ? row.won : row.lost)++;
        decided++;
        row.livesLost += g.play.livesLost;
        row.revives += g.play.revives;
        row.seconds += g.play.seconds;
    }
    // With no decided game the sums stay as they are, which avoids dividing by zero.
    if (decided) {
        row.livesLost /= decided;
        row.revives /= decided;
        row.seconds /= decided;
    }
    return row;
}

const char* outcomeName(Play::Outcome o) {
    return o == Play::Won ? "won" : o == Play::Lost ? "lost" : "unfinished";
}

// Writes the CSV and the Markdown first and draws the chart once both are known to be on their way
// to disk; the first error stops it.
bool writeFiles(const Options& o, const std::vector<Game>& games, const std::vector<BotRows>& bots,
                std::string& error) {
    std::ofstream csv(o.out / "games.csv");
    csv << "level,seed,outcome,seconds,lives_lost,revives,bot\n";
    char number[32];
    for (const Game& g : games) {
        if (!g.failure.empty()) continue;
        std::snprintf(number, sizeof number, "%.2f", g.play.seconds);
        csv << g.level << ',' << g.seed << ',' << outcomeName(g.play.outcome) << ',' << number
            << ',' << g.play.livesLost << ',' << g.play.revives << ',' << g.bot << '\n';
    }
    std::ofstream md(o.out / "difficulty.md");
    for (const BotRows& bot : bots) {
        // Puts a blank line between tables but none before the first, by comparing addresses,
        // which needs the loop to go by reference.
        if (&bot != &bots.front()) md << "\n";
        md << "### The " << bot.name << " bot\n\n";
        md << "| level | games | won | lost | unfinished | win rate | lives lost | revives | "
              "seconds |\n|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
        for (const LevelRow& r : bot.rows) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "| %d | %d | %d | %d | %d | %.0f %% | %.2f | %.2f | %.1f |\n", r.level,
                          r.games, r.won, r.lost, r.unfinished, 100 * r.winRate(), r.livesLost,
                          r.revives, r.seconds);
            md << line;
        }
    }
    // Small writes wait in the buffer, so a full disk may show up only on a flush. A file that
    // failed to open has its stream's fail state set too, so this one check covers both.
    csv.flush();
    md.flush();
    if (!csv || !md) {
        error = "cannot write the table into " + o.out.string();
        return false;
    }
    std::string fontError;
    std::unique_ptr<zv::engine::Font> font =
        zv::engine::Font::fromFile(zv::app::kDefaultFontPath, &fontError);
    // A missing font is only reported: the chart is still drawn, with a null font.
    if (!font) std::cerr << "zarvella-difficulty: the chart has no text: " << fontError << "\n";
    const std::string title = "Levels " + std::to_string(o.firstLevel) + "-" +
                              std::to_string(o.lastLevel) + ", " + std::to_string(o.seeds) +
                              " seeds each: each bot's first play of every level";
    return writeChart(bots, title, font.get(), (o.out / "difficulty.png").string(), &error);
}

}  // namespace

int main(int argc, char** argv) {
    // Help is looked for before parsing, so it works at any place, even where an option would
    // expect its value, as in "--seeds -h".
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "-h" || std::string_view(argv[i]) == "--help") {
            std::cout << kUsage;
            return 0;
        }
    Options o;
    std::string error;
    if (!parse(argc, argv, o, error)) {
        std::cerr << "zarvella-difficulty: " << error << " (see --help)\n";
        return 2;
    }
    // For a tool started as build/zarvella-difficulty this gives build/zarvella.
    if (o.game.empty()) o.game = fs::path(argv[0]).parent_path() / "zarvella";
    if (access(o.game.c_str(), X_OK) != 0) {
        std::cerr << "zarvella-difficulty: no game binary at " << o.game << " (use --game)\n";
        return 2;
    }
    // hardware_concurrency() may return 0 when the count is unknown, and without a worker no game
    // would run.
    if (o.jobs == 0) o.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (ec) {
        std::cerr << "zarvella-difficulty: cannot make " << o.out << ": " << ec.message() << "\n";
        return 1;
    }

    // The list is complete before the threads start and does not grow afterwards, so references to
    // its elements stay valid. Its order, by bot, level and seed, is also the order of the CSV
    // rows, whichever game ends first.
    std::vector<Game> games;
    for (const std::string& bot : o.bots)
        for (int level = o.firstLevel; level <= o.lastLevel; ++level)
            for (int s = 0; s < o.seeds; ++s)
                games.push_back({bot, level, o.firstSeed + s, {}, {}});
    // The next game to hand out, shared by the workers without a lock; `done` is a plain counter
    // and needs `printing`.
    std::atomic<std::size_t> next{0};
    std::mutex printing;
    std::size_t done = 0;
    std::vector<std::thread> workers;
    for (int j = 0; j < o.jobs; ++j)
        workers.emplace_back([&] {
            // The atomic increment gives each index to one worker, so two threads never write the
            // same Game. Each worker stops when it draws an index past the end.
            for (std::size_t i; (i = next++) < games.size();) {
                runGame(o, games[i]);
                // Taken after the game has run, so that the workers wait for each other just to
                // count and print.
                const std::lock_guard lock(printing);
                if (!games[i].failure.empty())
                    std::cerr << "zarvella-difficulty: " << games[i].failure << "\n";
                // For 120 games this reports at 50, 100 and 120.
                if (++done % 50 == 0 || done == games.size())
                    std::cerr << "zarvella-difficulty: " << done << " of " << games.size()
                              << " games\n";
            }
        });
    // After the joins the results can be read without a lock.
    for (std::thread& w : workers) w.join();

    std::vector<BotRows> bots;
    for (const std::string& bot : o.bots) {
        // The reference holds until the next emplace_back, which may move the elements, so it must
        // not outlive this round.
        BotRows& b = bots.emplace_back(BotRows{bot, {}});
        for (int level = o.firstLevel; level <= o.lastLevel; ++level)
            b.rows.push_back(summarise(bot, level, games));
    }
    if (!writeFiles(o, games, bots, error)) {
        std::cerr << "zarvella-difficulty: " << error << "\n";
        return 1;
    }
    int failed = 0;
    for (const Game& g : games) failed += !g.failure.empty();
    std::cout << "zarvella-difficulty: " << games.size() << " games, " << failed
              << " failed; table and chart in " << o.out.string() << "\n";
    // The files are written even when some games failed; the exit code tells a script that the
    // table is incomplete.
    return failed ? 1 : 0;
}
