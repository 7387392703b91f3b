// Recorded plays played back headless: a window played through the X server's own mouse,
// headless runs of every kind, and recordings that are damaged, cut short or not ours.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/support/files.h"
#include "tests/support/run_game.h"
#include "tests/support/shell.h"
#include "tests/support/window_game.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMagic = "zarvella-replay 2";

// Where two traces part, for a failure that can be read.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string lx, ly;
    for (int line = 1;; ++line) {
        const bool more = bool(std::getline(x, lx)), moreToo = bool(std::getline(y, ly));
        if (!more && !moreToo) return "none";
        if (lx != ly || more != moreToo)
            return "line " + std::to_string(line) + ":\n  recorded: " + (more ? lx : "(none)") +
                   "\n  replayed: " + (moreToo ? ly : "(none)");
    }
}

test::ShellResult replay(const fs::path& file, const std::string& more = "") {
    return test::shell(std::string(ZV_BINARY) + " --headless --replay '" + file.string() +
                       "' --trace -" + more);
}

// The PLAY button's centre on the 1920x1080 canvas, checked headless first so that a moved
// button fails here rather than as a window run that never played.
constexpr int kPlayX = 960, kPlayY = 750;

// A play in a real window, driven only through the X server (xdotool moves and presses its
// mouse and keys): a tap on PLAY, the screen held and let go twice, Space held, then Escape
// (the pause menu) and Escape again. The recording it leaves in the
// data directory plays back headless to the window's own trace, byte for byte; nothing is
// left out. The window also keeps only the newest recordings.
TEST(Replay, AWindowPlayDrivenThroughTheXServerReplaysToItsOwnTrace) {
    const test::RunResult where = test::runGame(
        {"--seconds", "2"}, "1.5 tap " + std::to_string(kPlayX) + " " + std::to_string(kPlayY));
    ASSERT_NE(where.first("tap"), nullptr);
    ASSERT_EQ(where.first("tap")->value("obj", ""), "PlayBtnFunc");

    std::string why;
    ASSERT_TRUE(test::startXServer(&why)) << why;
    const auto dir = test::makeTempDir();
    const fs::path replays = *dir / "data/zarvella/replays";
    fs::create_directories(replays);
    // Older recordings than any made now, and a file of the player's that is not one.
    for (int i = 0; i < 21; ++i)
        test::writeFile(replays / ("20200101-0000" + std::to_string(10 + i) + "-1.replay"),
                        "old\n");
    test::writeFile(replays / "notes.txt", "mine\n");

    // The window is 1280x720, two thirds of the canvas.
    const std::string at = std::to_string(kPlayX * 2 / 3) + " " + std::to_string(kPlayY * 2 / 3);
    const fs::path windowTrace = *dir / "window.jsonl";
    const std::string script =
        "export HOME='" + dir->string() + "' XDG_DATA_HOME='" + (*dir / "data").string() +
        "' XDG_CONFIG_HOME='" + (*dir / "config").string() + "'; " + test::gameCommand() +
        " --trace '" + windowTrace.string() +
        // Answered beforehand: the reminders question would take the tap on PLAY.
        "' --option reminders=off --seconds 12 & game=$!; "
        "w=$(xdotool search --sync --name '^Zarvella$' | head -n 1); "
        // The recording is written as the play goes: the menu's links are read once the
        // play's scene has loaded.
        "for i in $(seq 300); do grep -qs playStoreLink '" +
        replays.string() +
        "'/*.replay && break; sleep 0.1; done; "
        "sleep 1; xdotool mousemove --window \"$w\" " +
        at +
        " click 1; sleep 1.2; xdotool mousedown 1; sleep 0.8; xdotool mouseup 1; sleep 0.4; "
        "xdotool mousedown 1; sleep 0.5; xdotool mouseup 1; sleep 0.3; xdotool keydown space; "
        "sleep 0.4; xdotool keyup space; sleep 0.3; xdotool key Escape; sleep 0.8; "
        "xdotool key Escape; wait $game";
    const test::ShellResult window = test::shell(script);
    ASSERT_EQ(window.exitCode, 0) << window.err;

    std::vector<fs::path> recorded;
    for (const auto& entry : fs::directory_iterator(replays))
        if (entry.path().extension() == ".replay") recorded.push_back(entry.path());
    std::sort(recorded.begin(), recorded.end());
    ASSERT_EQ(recorded.size(), 20u) << "the newest 20 recordings are kept";
    EXPECT_EQ(recorded.front().filename(), "20200101-000012-1.replay");
    EXPECT_TRUE(fs::exists(replays / "notes.txt"));
    const fs::path mine = recorded.back();

    const std::string original = test::readFile(windowTrace);
    ASSERT_NE(original.find("\"status\":\"Start\""), std::string::npos)
        << "the tap on PLAY started no play:\n"
        << original;
    ASSERT_NE(original.find("\"obj\":\"pauseMenuButtons\",\"on\":true"), std::string::npos)
        << "Escape did not reach the play";
    const test::ShellResult again = replay(mine);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_TRUE(again.out == original)
        << "first difference at " << firstDifference(original, again.out);
}

struct Played {
    const char* what;
    std::vector<std::string> args;
    std::string script;
};

// Headless runs of every kind, recorded and played back, give the same trace: scripted
// touches, taps, presses and keys at varied moments, the bot, the monkey, another frame
// rate, stored values at the start and videos.
TEST(Replay, RecordedHeadlessRunsReplayToTheSameTrace) {
    const Played cases[] = {
        {"a play with the screen held at odd moments",
         {"--seed", "3", "--seconds", "9"},
         "1.2 press PlayBtnFunc\n1.37 touch down\n2.01 touch up\n2.5 tap 300 900\n"
         "3.333 touch down\n5.9 touch up\n6.4 key Escape\n7 dump\n"},
        {"the pause menu, a later level and coins at the start",
         {"--seed", "11", "--seconds", "8", "--set", "HighestUnlockedLevel=6", "--set",
          "totalCoins=900", "--fps", "30"},
         "1.1 tap 960 750\n2.2 press pauseButton\n3.0 press OnResume\n3.5 touch down\n"
         "4.25 hit\n4.3 hit\n4.35 hit\n4.4 hit\n5 touch up\n6 buttons\n"},
        {"the bot, over a lost life and a video",
         {"--seed", "5", "--seconds", "30", "--autoplay"},
         ""},
        {"the monkey", {"--seed", "19", "--seconds", "25", "--monkey", "--net", "up"}, ""},
        {"a quit from the script", {"--seed", "2"}, "1.3 press PlayBtnFunc\n2.7 quit\n"},
    };
    for (const Played& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = test::makeTempDir();
        const fs::path file = *dir / "run.replay";
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--record", file.string()});
        const test::RunResult original = test::runGame(args, c.script);
        ASSERT_TRUE(original.ok()) << original.err;
        const test::ShellResult again = replay(file);
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_TRUE(again.out == original.rawTrace())
            << "first difference at " << firstDifference(original.rawTrace(), again.out);
    }
}

// A file that is not a recording, or is damaged, is refused before anything runs (exit 2,
// with the reason); one that was cut short plays as far as it goes, to the recorded trace,
// and says so (exit 1); one whose game goes another way says where (exit 1).
TEST(Replay, UnusableRecordingsAreNamedAndNeverCrash) {
    const auto dir = test::makeTempDir();
    const fs::path good = *dir / "good.replay";
    const test::RunResult original =
        test::runGame({"--seed", "9", "--seconds", "6", "--record", good.string()},
                      "1.2 press PlayBtnFunc\n2 touch down\n3 touch up\n4 press pauseButton\n");
    ASSERT_TRUE(original.ok()) << original.err;
    const std::string text = test::readFile(good);
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string copy = text;
        const std::size_t at = copy.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? copy : copy.replace(at, from.size(), to);
    };

    struct Case {
        const char* what;
        std::string bytes;  // the file, or nothing for none at all
        int exitCode;
        std::string says;
    };
    const std::string noFile;
    // The line that holds the first "+touches 1", named by the refusals of numbers there.
    const std::size_t touch = text.find("\n+touches 1\n");
    const std::string touchLine =
        "line " + std::to_string(std::count(text.begin(), text.begin() + touch, '\n') + 2) + ": ";
    const Case cases[] = {
        {"an empty file", "", 2, "not a replay of this game"},
        {"a script", "1 press PlayBtnFunc\n", 2, "not a replay of this game"},
        {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 2, "not a replay"},
        {"a damaged line", edited("\nboot\n", "\nbo#t\n"), 2, "unknown line 'bo#t'"},
        {"a bad frame time", edited("\nf 0.016666666666666666\n", "\nf -1\n"), 2,
         "frame needs its time"},
        {"a bad seed", edited("seed 9", "seed nine"), 2, "seed needs a whole number"},
        {"a broken quote", edited("\"PlayBtnFunc\"", "\"PlayBtnFunc"), 2, "press and key"},
        {"lines after the end", text + "f 0.1\n", 2, "after the end line"},
        {"fewer touches than none", edited("\n+touches 1\n", "\n+touches -5\n"), 2,
         touchLine + "touches needs a whole number from 0 to 64"},
        {"more touches than a number holds", edited("\n+touches 1\n", "\n+touches 99999999999\n"),
         2, touchLine + "touches needs a whole number from 0 to 64"},
        {"half a touch", edited("\n+touches 1\n", "\n+touches 0.5\n"), 2,
         touchLine + "touches needs"},
        {"a screen wider than any", edited("\n+touches 1\n", "\n+screen 1e9 1080\n"), 2,
         touchLine + "screen needs a whole width and height"},
        {"a thirteenth month", edited("\nd now 2026 1 1 ", "\nd now 2026 13 1 "), 2,
         "now needs year"},
        {"only its start", text.substr(0, text.find("\nstart\n") + 3), 2, "stops before"},
        {"a press the run never made", edited("\"press\" \"PlayBtnFunc\"", "\"press\" \"skinBtn\""),
         1, "went another way"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = *dir / "case.replay";
        test::writeFile(file, c.bytes);
        const test::ShellResult r = replay(file);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        if (c.exitCode == 2) {
            EXPECT_EQ(r.out, "") << "nothing ran";
        }
    }
    const test::ShellResult missing = replay(*dir / "none.replay");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot read the replay"), std::string::npos) << missing.err;

    // Cut anywhere, even inside a line: what was played is the recorded run's, line for line.
    for (const double share : {0.2, 0.45, 0.7, 0.93}) {
        SCOPED_TRACE("cut at " + std::to_string(share));
        const fs::path file = *dir / "cut.replay";
        test::writeFile(file, text.substr(0, std::size_t(double(text.size()) * share)));
        const test::ShellResult r = replay(file);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("without its end line"), std::string::npos) << r.err;
        ASSERT_FALSE(r.out.empty());
        // The frame it stopped in may be played only in part: the frames before it are whole.
        const std::size_t last = r.out.rfind("\"f\":");
        const std::string frame = r.out.substr(last, r.out.find(',', last) - last + 1);
        const std::string played = r.out.substr(0, r.out.find(frame));
        EXPECT_EQ(original.rawTrace().substr(0, played.size()), played);
    }
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A recording that was changed after it was made is told from the recorded one by the digests
// in it, wherever the change is: its start (a stored value, the seed), an input, a frame's
// time, the end, or a digest itself. The replay names the digest's line and the lines it
// covers, and exits 1. A recording of the first format, which has no digests, plays as before
// and says it cannot be checked.
TEST(Replay, AnEditedRecordingIsToldFromTheRecordedOne) {
    const auto dir = test::makeTempDir();
    const fs::path good = *dir / "good.replay";
    const test::RunResult original = test::runGame(
        {"--seed", "9", "--seconds", "5", "--set", "totalCoins=50000", "--record", good.string()},
        "1.2 press PlayBtnFunc\n2 touch down\n3 touch up\n4 press pauseButton\n");
    ASSERT_TRUE(original.ok()) << original.err;
    const std::vector<std::string> lines = linesOf(test::readFile(good));
    ASSERT_EQ(lines.front(), kMagic);

    auto indexOf = [&](const std::string& line, std::size_t from = 0) {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(line, 0) == 0) return i;
        ADD_FAILURE() << "no line " << line;
        return lines.size() - 1;
    };
    // The number of the first digest line at or after line index `i`.
    auto digestAfter = [&](std::size_t i) { return std::to_string(indexOf("sum ", i) + 1); };

    struct Edit {
        const char* what;
        std::size_t at;    // the line changed
        std::string line;  // its new text; empty to remove it
        std::string says;
    };
    const std::size_t coins = indexOf("store \"totalCoins\"");
    const std::size_t touch = indexOf("+touches 1");
    const std::size_t lastFrame = indexOf("end ") - 1;
    const std::size_t middleSum = indexOf("sum ", touch);
    const Edit edits[] = {
        {"a stored value", coins, "store \"totalCoins\" 999999",
         "line " + digestAfter(coins) + ": the digest does not match lines 2 to " +
             std::to_string(indexOf("start") + 1) + ", the recording's start"},
        {"the seed", indexOf("seed "), "seed 10", "line " + digestAfter(0) + ": "},
        {"an input", touch, "+touches 0", "line " + digestAfter(touch) + ": the digest"},
        {"the last frame's time", lastFrame, "f 0.5", "line " + digestAfter(lastFrame) + ": "},
        {"a digest", middleSum, "sum 0123456789abcdef",
         "line " + std::to_string(middleSum + 1) + ": the digest does not match"},
        {"the start's digest", indexOf("start") + 1, "",
         "line " + std::to_string(indexOf("start") + 1) +
             ": the start of the recording has no digest after it"},
        {"the end's digest", lines.size() - 1, "",
         "line " + std::to_string(lines.size() - 1) +
             ": the end of the recording has no digest after it"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        std::vector<std::string> copy = lines;
        if (e.line.empty())
            copy.erase(copy.begin() + std::ptrdiff_t(e.at));
        else
            copy[e.at] = e.line;
        const fs::path file = *dir / "edited.replay";
        test::writeFile(file, joined(copy));
        const test::ShellResult r = replay(file);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("was changed after it was recorded (" + e.says), std::string::npos)
            << r.err;
    }

    // The first format: no digests, still played to the recorded trace.
    std::vector<std::string> old;
    for (const std::string& line : lines)
        if (line.rfind("sum ", 0) != 0) old.push_back(line);
    old.front() = "zarvella-replay 1";
    const fs::path file = *dir / "old.replay";
    test::writeFile(file, joined(old));
    const test::ShellResult r = replay(file);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("was recorded before recordings had digests"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out == original.rawTrace())
        << "first difference at " << firstDifference(original.rawTrace(), r.out);
}

// A recording whose disk filled while it was made ends with a line that says so; its replay
// names the cut for what it was and plays the recorded run as far as the file goes.
TEST(Replay, ARecordingCutByAFullDiskIsNamedAsSuch) {
    if (test::shell("unshare --user --map-root-user --mount true").exitCode != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here (as root or in a user namespace)";
    const auto dir = test::makeTempDir();
    const std::string tiny = (*dir / "tiny").string(), kept = (*dir / "cut.replay").string();
    const std::string trace = (*dir / "trace.jsonl").string();
    fs::create_directories(tiny);
    // Each size fills at another moment of the play.
    for (const char* size : {"16k", "36k", "56k"}) {
        SCOPED_TRACE(size);
        const test::ShellResult recorded =
            test::shell("unshare --user --map-root-user --mount sh -c \"mount -t tmpfs -o size=" +
                        std::string(size) + " tmpfs " + tiny + " && " + ZV_BINARY +
                        " --headless --seed 3 --seconds 60 --autoplay --trace " + trace +
                        " --record " + tiny + "/r.replay; echo \\$? > " + (*dir / "rc").string() +
                        "; cp " + tiny + "/r.replay " + kept + "\"");
        EXPECT_EQ(test::readFile(*dir / "rc"), "1\n") << recorded.err;
        const std::vector<std::string> lines = linesOf(test::readFile(kept));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "cut \"the disk is full\"");

        const test::ShellResult r = replay(kept);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("was cut short while it was recorded (line " +
                             std::to_string(lines.size()) + ": the disk is full)"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find("may have crashed"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("was changed"), std::string::npos) << r.err;
        const std::string whole = test::readFile(trace);
        ASSERT_FALSE(r.out.empty());
        const std::size_t last = r.out.rfind("\"f\":");
        const std::string frame = r.out.substr(last, r.out.find(',', last) - last + 1);
        const std::string played = r.out.substr(0, r.out.find(frame));
        EXPECT_EQ(whole.substr(0, played.size()), played);
    }
}

TEST(Replay, TheRecordingHoldsTheRunsOwnOptions) {
    const auto dir = test::makeTempDir();
    const fs::path file = *dir / "run.replay";
    test::writeFile(file, "zarvella-replay 1\nstart\nboot\nend 0\n");
    for (const char* option : {" --seed 4", " --script x", " --set totalCoins=1", " --autoplay"}) {
        SCOPED_TRACE(option);
        const test::ShellResult r = replay(file, option);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("cannot go with --replay"), std::string::npos) << r.err;
    }
    const test::ShellResult windowed =
        test::shell(std::string(ZV_BINARY) + " --replay '" + file.string() + "'");
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_NE(windowed.err.find("add --headless"), std::string::npos) << windowed.err;
}

}  // namespace
}  // namespace zv
