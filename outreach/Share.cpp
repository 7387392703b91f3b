/*
 * Sends the player out of the game: to the share sheet, to a mail draft or to a web page. The
 * constructor reads the addresses from the settings, and start then picks the store links that
 * suit the platform, so it has to run before the methods that use game_Links or more_Games_Links.
 * Apart from the share sheet, the methods that open something ask HasConnection first and give up
 * quietly when it fails, because the probe has already told the player.
 */
#include "outreach/Share.h"

#include "audio/SoundsAndSfxHandler.h"
#include "gameplay/GameplayManager.h"
#include "platform/device.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/share.h"
#include "platform/text.h"
#include "state/StaticChecks.h"

namespace zv {

namespace {

// The model and system of the player's device, between two rules, so that a reply can
// tell which device a message came from.
std::string deviceBlock() {
    return std::string("\n\n\n\n________\n\n") + tr("Please Do Not Modify This") +
           "\n\nModel: " + Device::model() + "\n\nOS: " + Device::operatingSystem() +
           "\n\n________";
}

}  // namespace

Share* Share::_instance() {
    return cachedInstance(_mainInstance);
}

// The addresses belong to the installation, so a publisher can point them at real pages
// without a new build; the defaults sit on reserved example domains.
Share::Share()
    : playStoreLinks(Settings::text(
          "playStoreLink", "https://play.example.com/store/apps/details?id=com.example.zarvella")),
      appStoreLinks(
          Settings::text("appStoreLink", "https://apps.example.com/app/zarvella/id0000000000")),
      more_Games_PlayStoreLinks(Settings::text(
          "moreGamesPlayStoreLink", "https://play.example.com/store/apps/developer?id=Example")),
      more_Games_AppStoreLinks(Settings::text("moreGamesAppStoreLink",
                                              "https://apps.example.com/developer/example/id0")),
      tavo_Youtube_Channel_Links(
          Settings::text("videoChannelLink", "https://video.example.com/c/ExampleGames")),
      tavo_Website_Links(Settings::text("websiteLink", "https://www.example.com/")),
      tavo_Privacy_Policy_Links(
          Settings::text("privacyPolicyLink", "https://www.example.com/privacy-policy")),
      feedback_Email_ID(Settings::text("feedbackEmail", "feedback@example.com")),
      recommendationRecipient(Settings::text("recommendationRecipient", "friend@example.com")),
      linkSharerHost(Settings::text("linkSharerHost", "https://social.example.com")),
      composeHost(Settings::text("composeHost", "https://microblog.example.net")) {}

void Share::start() {
    if (StaticChecks::platformAndroid) {
        game_Links = playStoreLinks;
        more_Games_Links = more_Games_PlayStoreLinks;
    } else if (StaticChecks::platformIOS) {
        game_Links = appStoreLinks;
        more_Games_Links = more_Games_AppStoreLinks;
    } else {
        // Neither store is the natural one on other platforms, so one of the two developer pages
        // is drawn at random each time the script starts.
        more_Games_Links =
            Random::range(0, 2) == 1 ? more_Games_PlayStoreLinks : more_Games_AppStoreLinks;
    }
}

void Share::GameShare() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    // Both store links go into the message, since the person receiving it may use the other kind
    // of phone. They come straight from the constructor's fields, so this does not depend on start
    // having run.
    ShareSheet::show(game_Name, trf("Hey, check it out an Awesome game %s, Bet you'll like it, "
                                    "Get it Here.",
                                    game_Name.c_str()) +
                                    "\n \nAndroid : " + playStoreLinks +
                                    "\n \nIOS : " + appStoreLinks);
}

void Share::HighScoreShare() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
}

void Share::EmailShareFunc() {
    if (!HasConnection()) return;
    const std::string subject = MyEscapeURL(tr("Check out game"));
    // Subject and body are escaped separately and joined afterwards. An "&" or a line break inside
    // the text would otherwise be taken as part of the link's own structure and cut the message
    // short.
    const std::string body = MyEscapeURL(
        trf("A Simple Dreaming game. Get it here : %s", game_Links.c_str()) + deviceBlock());
    Device::openURL("mailto:" + recommendationRecipient + "?subject=" + subject + "&body=" + body);
}

void Share::FeedBackFucn() {
    if (!HasConnection()) return;
    // trf takes printf-style arguments, so strings have to be passed through c_str().
    const std::string subject =
        MyEscapeURL(trf("Feedback %s V%s", game_Name.c_str(), Device::appVersion().c_str()));
    // The prompt comes first and the device block last, with blank lines between them that leave
    // room for the player's own words.
    const std::string body = MyEscapeURL(tr("Please Enter your message here") + deviceBlock());
    Device::openURL("mailto:" + feedback_Email_ID + "?subject=" + subject + "&body=" + body);
}

void Share::FaceBookShareFunc() {
    if (!HasConnection()) return;
    // The game's link travels as a parameter inside another link, so its own ":", "/" and "?" have
    // to be escaped.
    Device::openURL(linkSharerHost + "/sharer.php?u=" + Device::escapeURL(game_Links));
}

// The post is the same whatever the button passes.
void Share::TweeterShareFunc(std::string) {
    if (!HasConnection()) return;
    const std::string text = trf("Check out %s, a Simple Dreaming game!", game_Name.c_str()) +
                             "\n" + descriptionParam + "\n" + tr("Get the Game:") + "\n" +
                             game_Links;
    // The plain escape is enough here, unlike in the mail links: in a web query "+" is read as a
    // space.
    Device::openURL(composeHost + "/intent/tweet?text=" + Device::escapeURL(text));
}

void Share::RateThisGameFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    // The click sounds before the probe, so the tap is answered even when there is no connection
    // and only the pop-up follows.
    if (!HasConnection()) return;
    Device::openURL(game_Links);
}

void Share::MoreGamesFucn() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    if (!HasConnection()) return;
    Device::openURL(more_Games_Links);
}

void Share::WatchUsOnYoutubeBtnFucn() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    if (!HasConnection()) return;
    Device::openURL(tavo_Youtube_Channel_Links);
}

void Share::ConnectUsTavoWebsiteBtnFucn() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    if (!HasConnection()) return;
    Device::openURL(tavo_Website_Links);
}

void Share::PrivacyPolicyBtnFucn() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    if (!HasConnection()) return;
    Device::openURL(tavo_Privacy_Policy_Links);
}

bool Share::HasConnection() {
    // Goes through the controller's probe, so a false result also means the no-internet pop-up has
    // been opened.
    return GameplayManager::HasInternetConnection();
}

// Mail apps read "+" literally, so the spaces that URL escaping turns into "+" become "%20".
std::string Share::MyEscapeURL(std::string_view url) {
    // "Check out game" comes back as "Check+out+game" and leaves as "Check%20out%20game". This
    // relies on escapeURL writing a real plus sign as "%2B"; otherwise it would turn into a space
    // as well.
    std::string escaped = Device::escapeURL(url);
    std::string out;
    // A starting size only: the result grows by two characters for each space replaced.
    out.reserve(escaped.size());
    for (char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

}  // namespace zv
