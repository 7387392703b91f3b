// Sharing, mails and links, through the headless runner.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/support/run_game.h"

namespace zv {
namespace {

using test::Json;
using test::runGame;
using test::RunResult;

// Written out here instead of being read from the game, so a change to the game's own default link
// fails these tests. The playStoreLink option replaces it.
constexpr const char* kPlayStore =
    "https://play.example.com/store/apps/details?id=com.example.zarvella";
// The share text is the one place in these tests that expects both store links.
constexpr const char* kAppStore = "https://apps.example.com/app/zarvella/id0000000000";

// Percent-encoding of UTF-8 bytes with spaces as "+", as a URL escape gives it.
std::string escaped(const std::string& text) {
    std::string out;
    // The bytes are taken as unsigned because isalnum is undefined for negative values, and a
    // signed byte such as 0xC3 would be widened to FFFFFFC3 when printed as hex.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            // Room for the percent sign, two digits and the closing null: a double quote, 0x22,
            // becomes "%22".
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// The mails' escaping: every "+" of the escaped text becomes "%20".
std::string mailEscaped(const std::string& text) {
    std::string out;
    // A plus sign in the original text is already "%2B" by this point, so each "+" still left
    // stands for a space.
    for (char c : escaped(text)) out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

// The addresses keep the order of the trace, which lets a test match them by index to the order of
// its presses.
std::vector<std::string> urls(const RunResult& run) {
    std::vector<std::string> out;
    for (const Json& e : run.events("url")) out.push_back(e["url"]);
    return out;
}

// The headless device reports itself as model "Headless" on system "Headless".
const std::string kDeviceBlock =
    "\n\n\n\n________\n\nPlease Do Not Modify This\n\nModel: Headless\n\nOS: Headless\n\n________";

TEST(Share, TheGameShareTextIsBuiltPieceByPiece) {
    RunResult run = runGame({"--seconds", "2"}, "1.5 press GameShare\n");
    ASSERT_TRUE(run.ok()) << run.err;
    const Json* share = run.first("share");
    ASSERT_NE(share, nullptr);
    EXPECT_EQ((*share)["subject"], "\"ZARVELLA\"");
    // The share text goes out as plain text, with its quotes, spaces and line breaks unescaped.
    EXPECT_EQ((*share)["text"], std::string("Hey, check it out an Awesome game \"ZARVELLA\", Bet "
                                            "you'll like it, Get it Here.\n \nAndroid : ") +
                                    kPlayStore + "\n \nIOS : " + kAppStore);
    // The count covers the whole run, so the press makes one sound and nothing else makes any.
    EXPECT_EQ(run.count("sfx"), 1u);
}

TEST(Share, MailsAndSocialPagesCarryTheirEscapedTexts) {
    // The connection has to be up, since these buttons open nothing without one. The first press
    // only opens the settings, so the four addresses belong to the presses from 2 s on.
    RunResult run = runGame({"--seconds", "3", "--net", "up"},
                            "1.5 press settingOnBtn\n"
                            "2 press FeedBackFucn\n"
                            "2.1 press EmailShareFunc\n"
                            "2.2 press FaceBookShareFunc\n"
                            "2.3 press TweeterShareFunc\n");
    ASSERT_TRUE(run.ok()) << run.err;
    const std::vector<std::string> opened = urls(run);
    // Stops the test here on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(opened.size(), 4u);
    // The game runs as on Android, so its link is the Android store page.
    EXPECT_EQ(opened[0],
              "mailto:feedback@example.com?subject=" + mailEscaped("Feedback \"ZARVELLA\" V1.0.0") +
                  "&body=" + mailEscaped("Please Enter your message here" + kDeviceBlock));
    // The first 67 characters are spelled out by hand, so a mistake in mailEscaped that matched
    // one in the game would still show: spaces are "%20" and quotes "%22".
    EXPECT_EQ(opened[0].substr(0, 67),
              "mailto:feedback@example.com?subject=Feedback%20%22ZARVELLA%22%20V1.");
    EXPECT_EQ(opened[1], "mailto:friend@example.com?subject=Check%20out%20game&body=" +
                             mailEscaped(std::string("A Simple Dreaming game. Get it here : ") +
                                         kPlayStore + kDeviceBlock));
    EXPECT_EQ(opened[2], "https://social.example.com/sharer.php?u=" + escaped(kPlayStore));
    EXPECT_EQ(opened[3], "https://microblog.example.net/intent/tweet?text=" +
                             escaped(std::string("Check out \"ZARVELLA\", a Simple Dreaming game!"
                                                 "\n\nGet the Game:\n") +
                                     kPlayStore));
    // The same kind of check by hand for the other escaping, where a space is "+" and not "%20".
    EXPECT_NE(opened[3].find("Check+out+%22ZARVELLA%22"), std::string::npos);
}

TEST(Share, TheAddressesAreSettings) {
    RunResult run =
        runGame({"--seconds", "2.5", "--net", "up", "--option", "feedbackEmail=team@example.org",
                 "--option", "playStoreLink=https://store.example/zarvella"},
                "1.5 press settingOnBtn\n2 press FeedBackFucn\n2.1 press "
                "RateThisGameFunc\n");
    ASSERT_TRUE(run.ok()) << run.err;
    const std::vector<std::string> opened = urls(run);
    ASSERT_EQ(opened.size(), 2u);
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the address begins with the prefix.
    EXPECT_EQ(opened[0].rfind("mailto:team@example.org?subject=", 0), 0u);
    EXPECT_EQ(opened[1], "https://store.example/zarvella");
}

TEST(Share, WithoutAConnectionNoLinkOpens) {
    const char* links[] = {"EmailShareFunc",          "FeedBackFucn",
                           "FaceBookShareFunc",       "TweeterShareFunc",
                           "RateThisGameFunc",        "MoreGamesFucn",
                           "WatchUsOnYoutubeBtnFucn", "ConnectUsTavoWebsiteBtnFucn",
                           "PrivacyPolicyBtnFucn"};
    std::string script = "1.5 press settingOnBtn\n";
    // Nine presses 0.1 s apart run from 2 s to about 2.8 s, which leaves time before the run ends
    // at 3.5 s.
    double t = 2;
    for (const char* l : links) {
        script += std::to_string(t) + " press " + l + "\n";
        t += 0.1;
    }
    RunResult run = runGame({"--seconds", "3.5", "--net", "down"}, script);
    ASSERT_TRUE(run.ok()) << run.err;
    EXPECT_TRUE(urls(run).empty());
    // One such message is enough to pass; the test does not ask for one per button.
    EXPECT_NE(run.first("popup",
                        [](const Json& e) {
                            return e["text"] == "Please Check The Internet Connection";
                        }),
              nullptr);
    // Without this check, a button that could not be pressed would also open no link, and the test
    // would pass for the wrong reason.
    for (const Json& e : run.events("press")) EXPECT_EQ(e["result"], "pressed") << e.dump();
    // The five page links click first; the four shares stay silent.
    std::size_t clicks = 0;
    // Sounds before 2 s are left out because the press that opens the settings comes at 1.5 s.
    for (const Json& e : run.events("sfx"))
        if (e["clip"] == "ButtonClick" && e["t"].get<double>() >= 2) ++clicks;
    EXPECT_EQ(clicks, 5u);
}

TEST(Share, WithAConnectionThePagesOpen) {
    // Four of the five page links are pressed here; RateThisGameFunc is covered by the test of the
    // address settings.
    RunResult run = runGame({"--seconds", "3", "--net", "up"},
                            "1.5 press settingOnBtn\n"
                            "2 press MoreGamesFucn\n"
                            "2.1 press WatchUsOnYoutubeBtnFucn\n"
                            "2.2 press ConnectUsTavoWebsiteBtnFucn\n"
                            "2.3 press PrivacyPolicyBtnFucn\n");
    ASSERT_TRUE(run.ok()) << run.err;
    // Comparing the whole list checks the order as well, and that no further address was opened.
    EXPECT_EQ(urls(run), (std::vector<std::string>{
                             "https://play.example.com/store/apps/developer?id=Example",
                             "https://video.example.com/c/ExampleGames", "https://www.example.com/",
                             "https://www.example.com/privacy-policy"}));
}

}  // namespace
}  // namespace zv
