// The player's language: which one a device's names pick, where the window, the runner and a
// recording find them, the choice in the settings kept with the progress, the compiled
// catalogues read safely, and Japanese drawn from the second font.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "backends/desktop/device_desktop.h"
#include "engine/catalogue.h"
#include "engine/font.h"
#include "state/Languages.h"
#include "tests/support/run_game.h"
#include "tests/support/shell.h"

namespace zv {
namespace {

using test::runGame;

// The words of `english` in the catalogue `code`, as the game would show them.
std::string inLanguage(const char* code, const char* english) {
    if (std::string_view(code) == "en") return english;
    const engine::Catalogue* c = engine::compiledCatalogue(code);
    EXPECT_NE(c, nullptr) << "no catalogue " << code;
    const std::string* words = c ? c->find(english) : nullptr;
    EXPECT_NE(words, nullptr) << code << " lacks \"" << english << "\"";
    return words ? *words : english;
}

TEST(Languages, DeviceNamesPickTheLanguageTheGameSpeaks) {
    struct Case {
        const char* device;
        const char* code;
    };
    const Case cases[] = {
        {"", "en"},
        {"C", "en"},
        {"C.UTF-8", "en"},
        {"POSIX", "en"},
        {"de_DE.UTF-8", "de"},
        {"de_AT.ISO-8859-1@euro", "de"},
        {"DE-ch", "de"},
        {"pt_BR.UTF-8", "pt_BR"},
        {"pt-BR", "pt_BR"},
        // Portugal's Portuguese is nearer Brazil's than English is.
        {"pt_PT.UTF-8", "pt_BR"},
        {"pt", "pt_BR"},
        {"ja-JP", "ja"},
        {"tr_TR.UTF-8", "tr"},
        {"ru", "ru"},
        {"pl_PL", "pl"},
        {"it_CH", "it"},
        {"es_MX", "es"},
        {"fr_CA.UTF-8", "fr"},
        // The first language of the list the game speaks, whatever comes before it.
        {"zh_CN:nl:pl_PL", "pl"},
        {"en_GB:de", "en"},
        {"xx:C:fr", "fr"},
        {" de-DE , fr ", "de"},
        {"::", "en"},
        {"_DE", "en"},
        {"klingon", "en"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Languages::fromDevice(c.device).code, c.code)
            << "device \"" << c.device << "\"";
}

// Sets the locale variables for one case and puts back what was there.
class Environment {
  public:
    explicit Environment(std::vector<std::pair<const char*, const char*>> values) {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
        for (auto [name, value] : values) setenv(name, value, 1);
    }
    ~Environment() {
        for (auto& [name, value] : saved_)
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
    }

  private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(Languages, TheWindowReadsTheEnvironmentAsGettextDoes) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> env;
        const char* code;
    };
    const std::vector<Case> cases = {
        {{}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "fr"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LC_ALL", "ru_RU.UTF-8"}},
         "ru"},
        // An empty variable is as good as none.
        {{{"LANG", "pl_PL.UTF-8"}, {"LC_ALL", ""}}, "pl"},
        // LANGUAGE's list goes first, unless the locale is plain C.
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ja:de"}}, "ja"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "nl:tr"}}, "tr"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "nl"}}, "de"},
        {{{"LC_ALL", "C"}, {"LANGUAGE", "ja"}}, "en"},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "it"}}, "en"},
    };
    for (const Case& c : cases) {
        Environment env(c.env);
        desktop::DesktopDevice device;
        const std::string named = device.languages();
        EXPECT_STREQ(Languages::fromDevice(named).code, c.code)
            << "the device says \"" << named << "\"";
    }
}

// What a run shows on the menu at its start and on the level's headline.
struct Shown {
    std::string play, level;
};
Shown menuOf(const test::RunResult& r) {
    return {r.lastText("playLabel").value_or("(none)"),
            r.lastText("currentLevelTxt").value_or("(none)")};
}

TEST(Languages, TheRunnerSpeaksWhatTheSettingOrElseTheDeviceSays) {
    struct Case {
        std::vector<std::string> args;
        const char* code;
    };
    const std::vector<Case> cases = {
        // Whatever the machine running the tests speaks: none unless told.
        {{}, "en"},
        {{"--locale", "de_DE.UTF-8"}, "de"},
        {{"--locale", "ja_JP.UTF-8"}, "ja"},
        {{"--locale", "pt-BR:en"}, "pt_BR"},
        {{"--set", "language=7"}, "ru"},
        {{"--set", "language=8", "--locale", "de_DE"}, "tr"},
        {{"--set", "language=1", "--locale", "fr_FR"}, "en"},
        {{"--set", "language=0", "--locale", "es_ES"}, "es"},
        // A number no language has (a later version's) follows the device.
        {{"--set", "language=99", "--locale", "it_IT"}, "it"},
        {{"--set", "language=-3", "--locale", "pl"}, "pl"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        for (const char* a : {"--seconds", "1.5"}) args.emplace_back(a);
        const test::RunResult r = runGame(args);
        ASSERT_TRUE(r.ok()) << r.err;
        const Shown shown = menuOf(r);
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        EXPECT_EQ(shown.play, inLanguage(c.code, "PLAY")) << joined;
        std::string level = inLanguage(c.code, "Level %d");
        level.replace(level.find("%d"), 2, "1");
        EXPECT_EQ(shown.level, level) << joined;
        EXPECT_EQ(r.lastText("loadingText").value_or(""), inLanguage(c.code, "Loading..."))
            << joined;
    }
}

// Opens the language screen at `t` and picks the row `row` (0: the device's language, then
// state/Languages.h's order).
std::string choose(double t, int row) {
    return std::to_string(t) + " press settingOnBtn\n" + std::to_string(t + 0.5) +
           " press LanguageShowBtnFunc\n" + std::to_string(t + 1) + " press languageBtnParents[" +
           std::to_string(row) + "]\n";
}

TEST(Languages, AChoiceInTheSettingsIsKeptAcrossARelaunch) {
    const auto dir = test::makeTempDir();
    const std::string store = (*dir / "progress.db").string();
    // Chosen at another moment of the menu each time, in a run that has played a level first.
    struct Step {
        std::string script;
        std::vector<std::string> args;
        int stored;  // the stored choice afterwards
        const char* code;
    };
    const std::vector<Step> steps = {
        {choose(1.5, 2), {"--locale", "fr_FR.UTF-8"}, 2, "de"},
        {"", {"--locale", "fr_FR.UTF-8"}, 2, "de"},
        {choose(4.25, 7), {}, 7, "ru"},
        {"", {"--locale", "ja"}, 7, "ru"},
        {choose(2.0, 0), {"--locale", "ja"}, 0, "ja"},
        {"", {"--locale", "it_IT"}, 0, "it"},
    };
    for (const Step& s : steps) {
        std::vector<std::string> args = s.args;
        for (const char* a : {"--store", store.c_str(), "--seconds", "7"}) args.emplace_back(a);
        const test::RunResult r = runGame(args, s.script);
        ASSERT_TRUE(r.ok()) << r.err;
        EXPECT_EQ(menuOf(r).play, inLanguage(s.code, "PLAY")) << s.script;
        const test::Json& state = r.finalState();
        // Building the menu again in another language is no new play of the level.
        EXPECT_EQ(state["currentKillCountToFinish"], 12) << s.script;
        if (!s.script.empty()) {
            const test::Json* stored = r.first(
                "store", [](const test::Json& e) { return e.value("key", "") == "language"; });
            ASSERT_NE(stored, nullptr) << s.script;
            EXPECT_EQ((*stored)["value"], s.stored);
        }
    }
}

TEST(Languages, AReplayAsksTheRecordingForTheDevicesLanguages) {
    const auto dir = test::makeTempDir();
    const std::string recording = (*dir / "run.replay").string();
    const test::RunResult recorded =
        runGame({"--locale", "tr_TR.UTF-8", "--seconds", "2", "--record", recording});
    ASSERT_TRUE(recorded.ok()) << recorded.err;
    ASSERT_EQ(menuOf(recorded).play, inLanguage("tr", "PLAY"));
    // Replayed on a device that names none, the run still speaks the recorded one.
    const test::ShellResult replayed =
        test::shell(std::string(ZV_BINARY) + " --headless --replay '" + recording + "' --trace -");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.rawTrace());
}

TEST(Languages, ADamagedCatalogueIsRefusedNotRead) {
    const std::span<const unsigned char> good = engine::compiledCatalogueBytes("de");
    ASSERT_GT(good.size(), 28u);
    std::string why;
    const std::optional<engine::Catalogue> read = engine::Catalogue::fromMo(good, &why);
    ASSERT_TRUE(read) << why;
    ASSERT_NE(read->find("PLAY"), nullptr);
    EXPECT_EQ(*read->find("PLAY"), "SPIELEN");
    EXPECT_EQ(read->find("no such text"), nullptr);

    auto word = [](std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<unsigned char>(v >> (8 * k));
    };
    struct Damage {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> apply;
    };
    const std::vector<Damage> damages = {
        {"cut short", [](auto& b) { b.resize(20); }},
        {"another magic number", [&](auto& b) { word(b, 0, 0x12345678); }},
        {"a later major revision", [&](auto& b) { word(b, 4, 0x00020000); }},
        {"more texts than it holds", [&](auto& b) { word(b, 8, 0x0FFFFFFF); }},
        {"a table past its end", [&](auto& b) { word(b, 12, std::uint32_t(b.size())); }},
        {"a text past its end", [&](auto& b) { word(b, 28 + 8 * 2 + 4, 0xFFFFFF00); }},
        {"a text running past its end", [&](auto& b) { word(b, 28 + 8 * 3, 0x7FFFFFFF); }},
    };
    for (const Damage& d : damages) {
        std::vector<unsigned char> bytes(good.begin(), good.end());
        d.apply(bytes);
        std::string reason;
        EXPECT_FALSE(engine::Catalogue::fromMo(bytes, &reason)) << d.what;
        EXPECT_FALSE(reason.empty()) << d.what;
    }
}

TEST(Languages, JapaneseIsDrawnFromTheSecondFontAndNothingElseChanges) {
    std::string why;
    auto plain = engine::Font::fromFile(app::kDefaultFontPath, &why);
    auto withJapanese = engine::Font::fromFile(app::kDefaultFontPath, &why);
    ASSERT_TRUE(plain && withJapanese) << why;
    std::vector<std::string> reports;
    withJapanese->addFallback(app::kDefaultFallbackFontPath,
                              [&](const std::string& line) { reports.push_back(line); });
    // DejaVu draws the Latin and Cyrillic texts itself, to the same widths as before.
    for (const char* text : {"SPIELEN", "НАСТРОЙКИ", "Português (BR)"})
        EXPECT_EQ(withJapanese->measure(text, 40).x, plain->measure(text, 40).x) << text;
    // Without the second font each sign is a '?'; with it, signs of their own widths.
    const float question = plain->measure("???", 40).x;
    EXPECT_EQ(plain->measure("日本語", 40).x, question);
    EXPECT_NE(withJapanese->measure("日本語", 40).x, question);
    EXPECT_GT(withJapanese->measure("日本語", 40).x, 0);
    EXPECT_TRUE(reports.empty());

    // A second font that cannot be read is said once, and its signs read as '?'.
    auto missing = engine::Font::fromFile(app::kDefaultFontPath, &why);
    missing->addFallback("/nonexistent/font.ttf",
                         [&](const std::string& line) { reports.push_back(line); });
    EXPECT_EQ(missing->measure("日本語", 40).x, question);
    EXPECT_EQ(missing->measure("レベル", 40).x, question);
    EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
}  // namespace zv
