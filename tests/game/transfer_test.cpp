// Progress moved between devices as a code: what it carries, how a typo is refused and
// found, how it merges into a store, and the command line that exports and imports it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "state/ProgressCode.h"
#include "tests/support/run_game.h"
#include "tests/support/shell.h"

namespace zv {
namespace {

using ProgressCode::Progress;
using test::Json;
namespace fs = std::filesystem;

// These are 32 characters: the digits and the letters without I, L, O and U. The tests use the
// list both to check what encode writes and to try every wrong character in a typo.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Bit n of `skins` stands for skin n, so 0b101 owns skins 0 and 2. The settings are listed with
// music first and vibration second, and the screen test below reads them by that index.
Progress progress(std::int32_t level, std::int32_t coins, std::uint32_t skins, std::int32_t worn,
                  std::int32_t music = 1, std::int32_t vibrate = 1) {
    return {level, coins, skins, worn, {{"musicOnOrOff", music}, {"vibrateOnOrOff", vibrate}}};
}

// Without the dashes, index i in the string is character i + 1 in the decoder's messages, which do
// not count separators.
std::string plain(const std::string& code) {
    std::string out;
    for (char c : code)
        if (c != '-') out += c;
    return out;
}

// Progress of every size the game can hold: from a first start to the largest numbers.
std::vector<Progress> someProgress() {
    // In the masks, 0b1010'0111 owns skins 0, 1, 2, 5 and 7, 0x7fff owns all fifteen, and 0x4001
    // only the first and the last. 2147483647 is the largest value of a signed 32-bit number.
    std::vector<Progress> all = {
        progress(1, 0, 1, 0),
        progress(40, 12345, 0b1010'0111, 5, 0, 1),
        progress(101, 2147483647, 0x7fff, 14, 0, 0),
        progress(2147483647, 0, 0x4001, 14, 1, 0),
    };
    // The fixed seed makes the generator produce the same sequence on each run, so a failure can
    // be repeated.
    std::mt19937 random(28);
    for (int i = 0; i < 40; ++i) {
        // The mask keeps bits 1 to 14 and the OR adds skin 0, because a code without skin 0 is
        // refused as damaged.
        const std::uint32_t skins = (random() & 0x7ffe) | 1;
        // A worn skin must be owned, so the loop below steps on from the random pick until it
        // meets a set bit. With skins 0b11 and a pick of 14 it wraps to 0 and stops there. It
        // always ends, because bit 0 is set.
        int worn = static_cast<int>(random() % 15);
        while (!(skins >> worn & 1)) worn = (worn + 1) % 15;
        all.push_back(progress(1 + static_cast<int>(random() % 100),
                               static_cast<int>(random() % 3'000'000), skins, worn,
                               static_cast<int>(random() % 2), static_cast<int>(random() % 2)));
    }
    return all;
}

TEST(ProgressCode, EveryProgressComesBackAsItWentIn) {
    for (const Progress& p : someProgress()) {
        const std::string code = ProgressCode::encode(p);
        SCOPED_TRACE(code);
        for (std::size_t i = 0; i < code.size(); ++i) {
            // Dashes sit at indices 4, 9, 14 and so on, after each four characters of the code.
            if (i % 5 == 4) {
                EXPECT_EQ(code[i], '-') << "groups of four";
                continue;
            }
            EXPECT_NE(kAlphabet.find(code[i]), std::string_view::npos);
        }
        const ProgressCode::Decoded back = ProgressCode::decode(code);
        // This has to be an ASSERT, because the next line dereferences the optional progress.
        ASSERT_TRUE(back.progress) << back.problem;
        EXPECT_EQ(*back.progress, p);
    }
    // A player past the last level with two million coins and every skin types eight groups.
    EXPECT_LE(plain(ProgressCode::encode(progress(101, 2'000'000, 0x7fff, 14))).size(), 32u);
}

TEST(ProgressCode, ReadsAsAPlayerTypesIt) {
    const std::string code = ProgressCode::encode(progress(40, 12345, 0b1010'0111, 5, 0, 1));
    std::string typed;
    for (char c : plain(code)) {
        // Lower case, the look-alike letters of 0 and 1, spaces instead of dashes.
        char t = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '0') t = 'o';
        // Odd and even lengths of the typed text choose between the two look-alikes, so that a
        // capital and a small letter can both turn up.
        if (c == '1') t = (typed.size() % 2) ? 'I' : 'l';
        typed += t;
        // The spaces count in typed.size(), so they follow the 4th character, then length 9, then
        // 14. A code whose last group is full also ends in a space, which decode has to accept.
        if (typed.size() % 5 == 4) typed += ' ';
    }
    const ProgressCode::Decoded back = ProgressCode::decode(typed);
    ASSERT_TRUE(back.progress) << typed << ": " << back.problem;
    EXPECT_EQ(*back.progress, progress(40, 12345, 0b1010'0111, 5, 0, 1));
}

// Every character of a code, changed to every other one, is refused, and the refusal names
// that character and its group.
TEST(ProgressCode, EverySingleTypoIsRefusedWhereItIs) {
    // The samples range from a first start to the largest coin count, so codes of different
    // contents are covered. Each position is tried with the 31 other characters of the alphabet.
    for (const Progress& p : {progress(1, 0, 1, 0), progress(40, 12345, 0b1010'0111, 5, 0, 1),
                              progress(101, 2147483647, 0x7fff, 14, 0, 0)}) {
        const std::string code = plain(ProgressCode::encode(p));
        for (std::size_t at = 0; at < code.size(); ++at) {
            for (char wrong : kAlphabet) {
                if (wrong == code[at]) continue;
                std::string typo = code;
                typo[at] = wrong;
                // The typo is passed without dashes, so decode has to work out the group by
                // itself.
                const ProgressCode::Decoded d = ProgressCode::decode(typo);
                ASSERT_FALSE(d.progress) << typo << " taken for " << code;
                // Positions count from 1. The checks in this loop are ASSERTs, so the first miss
                // ends the test instead of reporting thousands of combinations.
                ASSERT_EQ(d.position, static_cast<int>(at) + 1) << typo << ": " << d.problem;
                // For index 9 this expects "character 10 (group 3)", since 9 / 4 + 1 is 3.
                const std::string place = "character " + std::to_string(at + 1) + " (group " +
                                          std::to_string(at / 4 + 1) + ")";
                ASSERT_NE(d.problem.find(place), std::string::npos) << d.problem;
            }
        }
    }
}

TEST(ProgressCode, BrokenCodesAreRefusedWithAReason) {
    const std::string code = plain(ProgressCode::encode(progress(40, 12345, 0b1010'0111, 5)));
    // A block is 16 characters long, and one case below cuts the code after the 17th, the first of
    // the second block.
    ASSERT_GT(code.size(), 17u) << "the cases below need two blocks";
    std::string swapped = code;
    // Indices 3 and 4 are the last character of group 1 and the first of group 2. They must differ
    // in this sample: swapping two equal characters would leave a valid code, and the case would
    // fail. Check this when you change the progress above.
    std::swap(swapped[3], swapped[4]);
    // Both blocks are intact here and only their order is wrong, so the refusal shows that the
    // order is checked as well.
    const std::string secondBlockFirst = code.substr(16) + code.substr(0, 16);
    // An empty `says` matches every message, so those cases only require that some reason is
    // given. A position of 0 means the position is not checked.
    const struct {
        const char* what;
        std::string typed;
        const char* says;
        int position;
    } cases[] = {
        {"nothing", "", "Type the code", 0},
        {"a character the codes never use", code.substr(0, 5) + "U" + code.substr(6),
         "character 6 (group 2)", 6},
        {"punctuation", code.substr(0, 2) + "!" + code.substr(3), "character 3 (group 1)", 3},
        {"one character left out", code.substr(1), "", 0},
        {"one character too many", code + "7", "", 0},
        {"far too long", std::string(600, '7'), "no code of this game is that long", 0},
        {"a block cut after its first character", code.substr(0, 17),
         "one is missing or one too many", 0},
        {"two neighbours swapped", swapped, "", 0},
        {"the first block only", code.substr(0, 16), "", 0},
        {"the blocks in another order", secondBlockFirst, "", 0},
    };
    for (const auto& c : cases) {
        const ProgressCode::Decoded d = ProgressCode::decode(c.typed);
        EXPECT_FALSE(d.progress) << c.what;
        EXPECT_FALSE(d.problem.empty()) << c.what;
        EXPECT_NE(d.problem.find(c.says), std::string::npos) << c.what << ": " << d.problem;
        if (c.position) {
            EXPECT_EQ(d.position, c.position) << c.what;
        }
    }
}

// Codes whose checks hold but whose contents this game must not take: a later format, a
// field of a later game's progress, a hand-made code with values no game writes.
TEST(ProgressCode, CodesOfOtherGamesOrHandsAreRefused) {
    using F = ProgressCode::Fields;
    // Each field is a pair of tag and value: 1 is the level, 2 the coins, 3 the skin mask and 4
    // the worn skin. This base holds level 40, 500 coins, skins 0 to 2, and skin 2 worn.
    const F whole = {{1, 40}, {2, 500}, {3, 0b111}, {4, 2}};
    // Fields are appended and never replaced, which is how the cases below get a tag twice.
    auto with = [&](F extra) {
        F f = whole;
        f.insert(f.end(), extra.begin(), extra.end());
        return f;
    };
    auto without = [&](std::uint8_t tag) {
        F f;
        for (auto field : whole)
            if (field.first != tag) f.push_back(field);
        return f;
    };
    // An unknown tag is treated in two ways: 9 changes what the progress means and must be
    // refused, while 40 is only a setting this game does not know and is passed over. The `says`
    // text keeps "newer version" apart from "damaged", so a player with an older game is not told
    // that the code is broken.
    const struct {
        const char* what;
        std::uint8_t version;
        ProgressCode::Fields fields;
        const char* says;  // nullptr: taken
    } cases[] = {
        {"today's code", 1, whole, nullptr},
        {"a later format", 2, whole, "newer version"},
        {"the latest format there can be", 255, whole, "newer version"},
        {"format 0", 0, whole, "damaged"},
        {"a later game's progress field", 1, with({{9, 1}}), "newer version"},
        {"a later game's setting", 1, with({{40, 7}}), nullptr},
        {"no level", 1, without(1), "damaged"},
        {"no coins", 1, without(2), "damaged"},
        {"no skins", 1, without(3), "damaged"},
        {"no skin worn", 1, without(4), "damaged"},
        {"the level twice", 1, with({{1, 50}}), "damaged"},
        {"a setting twice", 1, with({{32, 0}, {32, 1}}), "damaged"},
        {"level 0", 1, {{1, 0}, {2, 500}, {3, 0b111}, {4, 2}}, "damaged"},
        {"coins past 32 bits", 1, {{1, 4}, {2, 0x80000000u}, {3, 1}, {4, 0}}, "damaged"},
        {"skin 0 not owned", 1, {{1, 4}, {2, 5}, {3, 0b110}, {4, 1}}, "damaged"},
        {"a skin the game does not have", 1, {{1, 4}, {2, 5}, {3, 0x8001}, {4, 0}}, "damaged"},
        {"a skin worn that is not owned", 1, {{1, 4}, {2, 5}, {3, 0b11}, {4, 2}}, "damaged"},
        {"sound neither on nor off", 1, with({{32, 2}}), "damaged"},
    };
    for (const auto& c : cases) {
        // encodeFields writes the fields as given, even values that make no valid progress, and
        // adds checks that hold. The refusals therefore come from the contents and not from a
        // failed check.
        const ProgressCode::Decoded d =
            ProgressCode::decode(ProgressCode::encodeFields(c.version, c.fields));
        if (!c.says) {
            ASSERT_TRUE(d.progress) << c.what << ": " << d.problem;
            // Both accepted cases are built on `whole`, so level 40 shows that the extra setting
            // did not disturb the other fields.
            EXPECT_EQ(d.progress->level, 40) << c.what;
            continue;
        }
        EXPECT_FALSE(d.progress) << c.what;
        EXPECT_NE(d.problem.find(c.says), std::string::npos) << c.what << ": " << d.problem;
    }
}

// The rules of a merge: nothing a player has on either device is lost, and taking the same
// code twice changes nothing the second time.
TEST(ProgressCode, MergeKeepsTheBestOfBoth) {
    // In the skins case the masks are joined: 0b1000'0101 with 0b0110'0011 gives 0b1110'0111, so
    // skins 0, 1, 2, 5, 6 and 7 are owned. The worn skin is 6, the one from the code.
    const struct {
        const char* what;
        Progress mine, code, merged;
    } cases[] = {
        {"a fresh device takes everything", progress(1, 0, 1, 0),
         progress(40, 9000, 0b1011, 3, 0, 0), progress(40, 9000, 0b1011, 3, 0, 0)},
        {"the higher level, wherever it is", progress(60, 100, 1, 0), progress(40, 9000, 1, 0),
         progress(60, 9000, 1, 0)},
        {"the larger coin count, not the sum", progress(10, 9000, 1, 0), progress(10, 300, 1, 0),
         progress(10, 9000, 1, 0)},
        {"every skin of both", progress(5, 0, 0b1000'0101, 7), progress(5, 0, 0b0110'0011, 6),
         progress(5, 0, 0b1110'0111, 6)},
        {"the code's worn skin and settings", progress(5, 0, 0b11, 1, 1, 1),
         progress(5, 0, 0b1, 0, 0, 0), progress(5, 0, 0b11, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        // The order of the arguments matters: the worn skin and the settings are taken from the
        // second one, the code. For level, coins and skins the order makes no difference.
        const Progress once = ProgressCode::merged(c.mine, c.code);
        EXPECT_EQ(once, c.merged) << c.what;
        EXPECT_EQ(ProgressCode::merged(once, c.code), once) << c.what << ": taken twice";
        // The code's worn skin stays valid after a merge because the merged mask contains each
        // skin the code owns.
        EXPECT_FALSE(ProgressCode::invalid(once)) << c.what;
    }
}

TEST(ProgressCode, ChangesSetOnlyWhatDiffers) {
    const Progress from = progress(5, 100, 0b101, 2);
    // Importing a code that brings nothing new must lead to no writes at all.
    EXPECT_TRUE(ProgressCode::changes(from, from).empty());
    using Sets = std::vector<std::pair<std::string, std::int32_t>>;
    // The order of the entries is compared too: skins, level, worn skin, then settings. The coins
    // are 100 on both sides and vibration stays on, so neither is listed.
    EXPECT_EQ(ProgressCode::changes(from, progress(9, 100, 0b111, 1, 0, 1)),
              (Sets{{"isSkinsUnlocked1", 1},
                    {"HighestUnlockedLevel", 9},
                    {"currentSelectedSkin", 1},
                    {"musicOnOrOff", 0}}));
    // The last skin owned makes all of them owned, as the skins screen would record.
    const Sets all =
        ProgressCode::changes(progress(5, 100, 0x3fff, 2), progress(5, 100, 0x7fff, 2));
    // 0x3fff owns skins 0 to 13. Adding bit 14 completes the mask, so the flag for all skins has
    // to come along with the skin itself.
    EXPECT_EQ(all, (Sets{{"isSkinsUnlocked14", 1}, {"isAllSkinsUnlocked", 1}}));
}

// The code joins an existing query with "&" and starts a new one with "?". It goes in front of a
// "#" part, because whatever follows "#" belongs to the fragment and would not be read as a query.
TEST(ProgressCode, AddressCarriesTheCode) {
    const struct {
        const char* page;
        const char* address;
    } cases[] = {
        {"https://www.example.com/", "https://www.example.com/?progress=AB12-CD"},
        {"https://www.example.com/play/?lang=de",
         "https://www.example.com/play/?lang=de&progress=AB12-CD"},
        {"http://127.0.0.1:8000/index.html#top",
         "http://127.0.0.1:8000/index.html?progress=AB12-CD#top"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgressCode::pageAddress(c.page, "AB12-CD"), c.address);
}

// --- The command line -------------------------------------------------------------------

struct Cli {
    // The arguments go through a shell as one string, so values with special characters need
    // quotes in `args`.
    test::ShellResult run(const std::string& args) const {
        return test::shell(std::string(ZV_BINARY) + " " + args);
    }
    // A store made by a real headless run holding `sets`.
    void make(const fs::path& store, const std::vector<std::string>& sets) const {
        std::vector<std::string> args = {"--store", store.string(), "--seconds", "0.1"};
        for (const std::string& s : sets) {
            args.push_back("--set");
            args.push_back(s);
        }
        // A failed ASSERT leaves only this function, and the calling test carries on with whatever
        // store there is.
        ASSERT_TRUE(test::runGame(args).ok());
    }
    std::string exported(const fs::path& store) const {
        test::ShellResult r = run("--export-progress --store " + store.string());
        // A function that returns a value cannot use ASSERT, so a failed export is recorded here
        // and the test continues. The trailing newline is cut off below so that the code can be
        // placed inside another command.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
        return r.out;
    }
};

// The file is read in binary mode, so two results are equal only when the files match byte for
// byte. A file that cannot be opened gives an empty string.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ProgressCommandLine, ExportThenImportGivesTheSameProgressOnAFreshStore) {
    const Cli cli;
    auto dir = test::makeTempDir();
    // Only the desk store is made before the import, so the import has to create the phone's store
    // itself.
    const fs::path desk = *dir / "desk.db", phone = *dir / "phone.db";
    cli.make(desk, {"HighestUnlockedLevel=40", "totalCoins=12345", "isSkinsUnlocked3=1",
                    "isSkinsUnlocked7=1", "currentSelectedSkin=7", "musicOnOrOff=0"});
    const std::string code = cli.exported(desk);
    ASSERT_FALSE(code.empty());
    const test::ShellResult taken =
        cli.run("--import-progress " + code + " --store " + phone.string());
    ASSERT_EQ(taken.exitCode, 0) << taken.err;
    // Skin 0 is listed although no --set names it, since a fresh store owns it.
    EXPECT_EQ(taken.out, "level 40, 12345 coins, skins 0 3 7 (wearing 7)\n");
    // Equal progress must give the identical code, so exporting the phone again is enough to
    // compare all fields, the settings included.
    EXPECT_EQ(cli.exported(phone), code);

    // The phone's own game starts where the desktop left off.
    test::RunResult boot = test::runGame({"--store", phone.string(), "--seconds", "2"});
    ASSERT_TRUE(boot.ok()) << boot.err;
    // This checks that the game itself reads what the command line wrote, beyond the two commands
    // agreeing with each other.
    EXPECT_EQ(boot.finalState()["HighestUnlockedLevel"], 40);
    EXPECT_EQ(boot.finalState()["totalCoins"], 12345);
    EXPECT_EQ(boot.finalState()["musicOnOrOff"], 0);
}

TEST(ProgressCommandLine, ImportMergesIntoWhatTheStoreHolds) {
    const Cli cli;
    auto dir = test::makeTempDir();
    const fs::path desk = *dir / "desk.db", phone = *dir / "phone.db";
    cli.make(desk, {"HighestUnlockedLevel=12", "totalCoins=800", "isSkinsUnlocked2=1"});
    cli.make(phone, {"HighestUnlockedLevel=30", "totalCoins=50", "isSkinsUnlocked5=1",
                     "currentSelectedSkin=5"});
    const test::ShellResult r =
        cli.run("--import-progress " + cli.exported(desk) + " --store " + phone.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Level 30 and skin 5 come from the phone, 800 coins and skin 2 from the desk. The desk wears
    // skin 0 and the code's choice counts, so the phone's skin 5 is taken off but remains owned.
    EXPECT_EQ(r.out, "level 30, 800 coins, skins 0 2 5 (wearing 0)\n");
}

TEST(ProgressCommandLine, RefusalsChangeNothingAndSaySo) {
    const Cli cli;
    auto dir = test::makeTempDir();
    const fs::path phone = *dir / "phone.db";
    cli.make(phone, {"HighestUnlockedLevel=3", "totalCoins=70"});
    std::string code = plain(ProgressCode::encode(progress(50, 5000, 0b11, 1)));
    std::string typo = code;
    // The replacement must differ from the character it replaces, hence the second choice. Index 9
    // is character 10, in group 3.
    typo[9] = typo[9] == 'X' ? 'Y' : 'X';
    const std::string future = ProgressCode::encodeFields(2, {{1, 50}, {2, 5}, {3, 1}, {4, 0}});
    // The copy is taken after make() has finished, so later differences can only come from the
    // commands below.
    const std::string before = fileBytes(phone);
    // Exit code 1 stands for a code that is refused and 2 for options that cannot be used as
    // given.
    const struct {
        std::string args;
        int exitCode;
        const char* says;
    } cases[] = {
        {"--import-progress " + typo, 1, "character 10 (group 3) is mistyped"},
        {"--import-progress " + future, 1, "newer version"},
        {"--import-progress '$(touch " + (*dir / "ran").string() + ")'", 1, "character 1"},
        {"--import-progress", 2, "needs a value"},
        {"--export-progress --import-progress " + code, 2, "cannot go together"},
        {"--export-progress --headless", 2, "run no game"},
        {"--import-progress " + code + " --seed 4", 2, "--seed cannot go with"},
    };
    for (const auto& c : cases) {
        // --store comes first so that a bare --import-progress ends the command line and really
        // has no value after it.
        const test::ShellResult r = cli.run("--store " + phone.string() + " " + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_EQ(fileBytes(phone), before) << c.args;
    }
    // One code above contains a shell command that would create this file. The single quotes pass
    // it on as plain text, and the file must not exist, because the program may only read that
    // text as a code.
    EXPECT_FALSE(fs::exists(*dir / "ran"));

    // No file, a damaged file and a hand-edited one give no code.
    EXPECT_EQ(cli.run("--export-progress --store " + (*dir / "none.db").string()).exitCode, 1);
    // A failed export must not leave an empty store behind, which a later run would take for a
    // player's progress.
    EXPECT_FALSE(fs::exists(*dir / "none.db"));
    const fs::path broken = *dir / "broken.db";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the next command reads it.
    std::ofstream(broken) << "not a progress file";
    const test::ShellResult damaged = cli.run("--export-progress --store " + broken.string());
    EXPECT_EQ(damaged.exitCode, 1);
    // The reason goes to stderr and stdout stays empty, so a script that captures the output
    // cannot mistake a message for a code.
    EXPECT_EQ(damaged.out, "");
    EXPECT_NE(damaged.err.find("damaged"), std::string::npos) << damaged.err;
    const fs::path edited = *dir / "edited.db";
    // Skin 9 is worn here without being owned. No code may carry that, so the export has to refuse
    // and name the skin.
    cli.make(edited, {"currentSelectedSkin=9"});
    const test::ShellResult odd = cli.run("--export-progress --store " + edited.string());
    EXPECT_EQ(odd.exitCode, 1);
    EXPECT_NE(odd.err.find("skin worn (9)"), std::string::npos) << odd.err;
}

// --- The screen, through the headless runner --------------------------------------------

// Opens "Move progress" from the settings panel at `at` s (the menu is up by 1.1 s).
std::string openTransfer(double at) {
    std::ostringstream s;
    s << at << " press settingOnBtn\n" << at + 0.2 << " press MoveProgressBtnFunc\n";
    return s.str();
}

// Types `code` key by key from `at` s, a key every `gap` s; returns when the last went down.
double typeCode(std::ostringstream& script, const std::string& code, double at, double gap) {
    // Dashes are not typed because the screen adds them itself: the test below expects the dashed
    // code in typedCodeText.
    for (char c : code) {
        if (c == '-') continue;
        script << at << " key " << c << "\n";
        at += gap;
    }
    // The time returned lies one gap after the last key, so the next step can start right there.
    // Four keys from 2.0 s with a gap of 0.05 return 2.2.
    return at;
}

std::vector<std::string> setsOf(const std::string& key, std::int32_t value) {
    return {"--set", key + "=" + std::to_string(value)};
}

// A desktop's progress typed into another device's game and taken: the store holds the
// merge, written in one group, and the game carries on from it. The starting progress of the
// device, the moment and the speed of typing vary.
TEST(TransferScreen, ATypedCodeIsShownThenTakenInOneCommit) {
    const Progress desk = progress(40, 12345, 0b1001'0011, 4, 0, 1);
    const std::string code = ProgressCode::encode(desk);
    const struct {
        const char* what;
        Progress mine;
        double openAt, gap;
    } cases[] = {
        {"a fresh device", progress(1, 0, 1, 0), 1.5, 1.0 / 60},
        {"a device further on", progress(55, 300, 0b0110'0001, 5, 1, 0), 3.2, 0.11},
        {"a device with more coins", progress(12, 99999, 0b11, 1), 7.0, 0.04},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The length of the run depends on how long the typing takes, so "0" only holds the place
        // until args[1] is filled in further down.
        std::vector<std::string> args = {"--seconds", "0"};
        auto set = [&](const std::string& key, std::int32_t v) {
            for (const std::string& a : setsOf(key, v)) args.push_back(a);
        };
        set("HighestUnlockedLevel", c.mine.level);
        set("totalCoins", c.mine.coins);
        // Skin 0 needs no entry because a fresh store already owns it.
        for (int skin = 1; skin < 15; ++skin)
            if (c.mine.skins >> skin & 1) set("isSkinsUnlocked" + std::to_string(skin), 1);
        set("currentSelectedSkin", c.mine.worn);
        set("musicOnOrOff", c.mine.settings[0].second);
        set("vibrateOnOrOff", c.mine.settings[1].second);

        std::ostringstream script;
        script << openTransfer(c.openAt) << c.openAt + 0.4 << " press EnterCodeBtnFunc\n";
        const double typed = typeCode(script, code, c.openAt + 0.5, c.gap);
        script << typed + 0.1 << " press CheckCodeBtnFunc\n"
               << typed + 0.3 << " press takeCodeBtn\n"
               << typed + 2.0 << " dump\n";
        // This must stay later than the dump, which is written 2 s after the typing ends.
        args[1] = std::to_string(typed + 2.5);
        const test::RunResult run = test::runGame(args, script.str());
        ASSERT_TRUE(run.ok()) << run.err;

        EXPECT_EQ(run.lastText("typedCodeText"), code);
        const std::string brings = *run.lastText("bringsText");
        // The screen numbers skins from 1, while the mask counts from 0: skins 0, 1, 4 and 7 are
        // shown as 1, 2, 5 and 8.
        EXPECT_EQ(brings, "LEVEL 40\n12345 COINS\nSKINS No. 1, 2, 5, 8");

        // For the device further on, level 55 stays, the coins become 12345, and 0b0110'0001
        // joined with 0b1001'0011 gives 0b1111'0011. Skin 4 is worn because the code says so.
        const Progress merged = ProgressCode::merged(c.mine, desk);
        using Sets = std::vector<std::pair<std::string, std::int32_t>>;
        Sets written;
        bool grouped = false, open = false;
        // The whole trace is walked, and not just the store events, because the group markers
        // matter only by their order relative to the writes.
        for (const Json& e : run.trace) {
            if (e["ev"] == "store_group") open = e["op"] == "begin";
            // Writes from before the transfer screen was opened belong to the game's start and not
            // to the merge.
            if (e["ev"] != "store" || e["t"].get<double>() < c.openAt) continue;
            written.emplace_back(e["key"], e["value"].get<int>());
            grouped = open;
        }
        // Keys, values and order must all match, so an extra write of an unchanged value would
        // fail here as well.
        EXPECT_EQ(written, ProgressCode::changes(c.mine, merged));
        EXPECT_TRUE(grouped) << "the merge is one commit";

        const Json& state = run.finalState();
        EXPECT_EQ(state["HighestUnlockedLevel"], merged.level);
        // The running game has to move to the merged level at once, without waiting for the next
        // start.
        EXPECT_EQ(state["currentLevel"], merged.level);
        EXPECT_EQ(state["totalCoins"], merged.coins);
        EXPECT_EQ(state["currentSelectedSkin"], merged.worn);
        // Each starting device has music on and the code has it off, so 0 shows that the code's
        // setting was applied.
        EXPECT_EQ(state["musicOnOrOff"], 0);
        EXPECT_EQ(state["scene"], "Level1");
    }
}

// A typed code with a typo, and keys taken back: the game names the wrong character,
// stores nothing, and takes the code once it is mended.
TEST(TransferScreen, ATypoIsNamedAndCanBeMended) {
    const std::string code = plain(ProgressCode::encode(progress(30, 700, 0b101, 2)));
    std::string typo = code;
    // Index 12 is character 13, the first of group 4, which is what the message further down has
    // to name.
    typo[12] = typo[12] == 'A' ? 'B' : 'A';
    std::ostringstream script;
    script << openTransfer(1.5) << "1.9 press EnterCodeBtnFunc\n";
    double t = typeCode(script, typo, 2.0, 0.05);
    script << t << " press CheckCodeBtnFunc\n";
    // Back to the typo, and the rest again.
    t += 0.1;
    // One Backspace for each character from the typo to the end leaves the 12 correct ones in
    // front of it. The loop also moves `t` on, so the typing resumes where the deleting stopped.
    for (std::size_t i = 12; i < typo.size(); ++i, t += 0.05) script << t << " key Backspace\n";
    t = typeCode(script, code.substr(12), t, 0.05);
    script << t << " press CheckCodeBtnFunc\n" << t + 0.2 << " press takeCodeBtn\n";
    const test::RunResult run = test::runGame({"--seconds", std::to_string(t + 1)}, script.str());
    ASSERT_TRUE(run.ok()) << run.err;
    // Empty texts are skipped, because clearing the message is traced as a text event too.
    const Json* refused = run.first("text", [](const Json& e) {
        return e["obj"] == "codeProblemText" && !e["text"].get<std::string>().empty();
    });
    ASSERT_TRUE(refused);
    EXPECT_EQ((*refused)["text"], "The code's character 13 (group 4) is mistyped.");
    const Json* firstStore =
        run.first("store", [&](const Json& e) { return e["t"].get<double>() >= 1.5; });
    ASSERT_TRUE(firstStore);
    // Since the first write after the screen was opened comes later than the refusal, the wrong
    // code itself stored nothing.
    EXPECT_GT((*firstStore)["t"].get<double>(), (*refused)["t"].get<double>());
    EXPECT_EQ(run.finalState()["HighestUnlockedLevel"], 30);
}

// A code that came with the start (the page's address hands it over as a setting) is asked
// about at once; NOT NOW and the close control leave the progress as it was, and the
// question is not asked again when the scene loads again.
TEST(TransferScreen, ACodeFromTheAddressIsAskedAboutOnce) {
    const std::string code = ProgressCode::encode(progress(25, 5000, 0b11, 1));
    // Level 25 is the one in the code. Level 1 is the fresh store's own, which must survive both
    // ways of declining.
    const struct {
        const char* what;
        std::string answer;
        int level;
    } cases[] = {
        {"taken", "2.0 press takeCodeBtn\n", 25},
        {"not now, then closed", "2.0 press NotNowBtnFunc\n2.2 press CloseTransferBtnFunc\n", 1},
        {"closed at once", "2.0 key Escape\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // After the answer a level is played and replayed: the scene loads again.
        const std::string script = c.answer + "3.0 press PlayBtnFunc\n3.5 hit\n3.6 hit\n3.7 hit\n" +
                                   "3.8 hit\n12 press ReplayBtnFunc\n14 dump\n";
        const test::RunResult run =
            test::runGame({"--seconds", "14.5", "--option", "offeredProgress=" + code}, script);
        ASSERT_TRUE(run.ok()) << run.err;
        EXPECT_EQ(run.finalState()["HighestUnlockedLevel"], c.level);
        int asked = 0;
        // The comparison adds 1 for each time bringsText is filled. The script makes the scene
        // load again, so a repeated question would bring the count to 2.
        for (const Json& e : run.events("text")) asked += e["obj"] == "bringsText";
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(run.lastActive("transferMenuParent"), false);
    }
    // A broken one is shown as typed, with what is wrong.
    const test::RunResult bad = test::runGame(
        {"--seconds", "2", "--option", "offeredProgress=" + code.substr(0, 9) + "$(id)"});
    // The first 9 characters are two groups of four with a dash between them, so "$" becomes
    // character 9, the first of group 3.
    ASSERT_TRUE(bad.ok()) << bad.err;
    EXPECT_EQ(bad.lastText("codeProblemText"),
              "The code has no such character as character 9 (group 3) holds: it uses 0-9 and "
              "A-Z without U.");
    // Showing a broken code must not write anything. The limit of 1.0 s leaves out the writes of
    // the start itself.
    EXPECT_FALSE(bad.first("store", [](const Json& e) { return e["t"].get<double>() > 1.0; }));
}

// The QR code on the screen, read back by a decoder, is the page's address with the code;
// the page's text field is asked for while a code is typed, and only then.
TEST(TransferScreen, TheQrCodeOpensThePageWithTheCode) {
    auto dir = test::makeTempDir();
    // These values must match the --set options below, because the expected code is computed from
    // them. Vibration is not set there and keeps its default of 1.
    const Progress mine = progress(40, 12345, 0b1001'0011, 4, 0, 1);
    // The first case has no option and so checks the built-in page address. The second replaces it
    // through progressPageLink.
    const struct {
        std::vector<std::string> option;
        std::string page;
    } cases[] = {
        {{}, "https://www.example.com/"},
        {{"--option", "progressPageLink=http://127.0.0.1:8123/play/index.html"},
         "http://127.0.0.1:8123/play/index.html"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path shot = *dir / ("qr" + std::to_string(n++) + ".png");
        // The picture is taken at 2.2 s, after the transfer screen opens at 1.7 s and before the
        // press at 2.4 s switches to typing a code.
        std::vector<std::string> args = {"--seconds",    "3",
                                         "--screenshot", "2.2=" + shot.string(),
                                         "--set",        "HighestUnlockedLevel=40",
                                         "--set",        "totalCoins=12345",
                                         "--set",        "isSkinsUnlocked1=1",
                                         "--set",        "isSkinsUnlocked4=1",
                                         "--set",        "isSkinsUnlocked7=1",
                                         "--set",        "currentSelectedSkin=4",
                                         "--set",        "musicOnOrOff=0"};
        args.insert(args.end(), c.option.begin(), c.option.end());
        const test::RunResult run = test::runGame(
            args, openTransfer(1.5) + "2.4 press EnterCodeBtnFunc\n2.7 press ShowCodeBtnFunc\n");
        ASSERT_TRUE(run.ok()) << run.err;
        const std::string code = ProgressCode::encode(mine);
        EXPECT_EQ(run.lastText("codeText"), code);
        // zbarimg has to be installed on the machine that runs the tests. With --raw it prints
        // only the decoded text followed by a newline, which is why the comparison adds one.
        const test::ShellResult read = test::shell("zbarimg --quiet --raw " + shot.string());
        ASSERT_EQ(read.exitCode, 0) << "no QR code read from " << shot << "\n" << read.err;
        EXPECT_EQ(read.out, ProgressCode::pageAddress(c.page, code) + "\n");

        std::vector<std::pair<double, bool>> field;
        for (const Json& e : run.events("text_field"))
            field.emplace_back(e["t"].get<double>(), e["on"].get<bool>());
        // There must be exactly two events, at the times of the two scripted presses: on when
        // typing a code begins and off when the player returns to the shown code. Merely opening
        // the transfer screen must not ask for the field.
        EXPECT_EQ(field, (std::vector<std::pair<double, bool>>{{2.4, true}, {2.7, false}}));
    }
}

}  // namespace
}  // namespace zv
