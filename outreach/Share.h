#pragma once
// The outreach buttons: the share sheet, a recommendation mail, a feedback mail, two
// social share pages, and the store, more-games, channel, website and privacy pages.

#include <string>
#include <string_view>

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class Share : public Script {
  public:
    static Share* _instance();

    Share();

    std::string playStoreLinks;
    std::string appStoreLinks;
    std::string more_Games_PlayStoreLinks;
    std::string more_Games_AppStoreLinks;
    std::string tavo_Youtube_Channel_Links;
    std::string tavo_Website_Links;
    std::string tavo_Privacy_Policy_Links;
    std::string feedback_Email_ID;
    std::string game_Name = "\"ZARVELLA\"";
    std::string game_Links = "Game_Links";
    std::string more_Games_Links = "more_Games_Links";
    static inline std::string descriptionParam;

    void start() override;

    void GameShare();
    void HighScoreShare();
    void EmailShareFunc();
    void FeedBackFucn();
    void FaceBookShareFunc();
    void TweeterShareFunc(std::string linkParameter);
    void RateThisGameFunc();
    void MoreGamesFucn();
    void WatchUsOnYoutubeBtnFucn();
    void ConnectUsTavoWebsiteBtnFucn();
    void PrivacyPolicyBtnFucn();

    static bool HasConnection();
    static std::string MyEscapeURL(std::string_view url);

  private:
    static inline Ref<Share> _mainInstance;
    // Who the recommendation mail is addressed to until the player picks someone.
    std::string recommendationRecipient;
    // The hosts of the two social networks' public share pages.
    std::string linkSharerHost;
    std::string composeHost;
};

}  // namespace zv
