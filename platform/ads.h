#pragma once
// The ad plug-in for rewarded videos. Events arrive on the main thread between frames.

#include <functional>
#include <string>
#include <string_view>

namespace zv::Ads {

struct Properties {
    bool testing = false;
};

using EventHandler = std::function<void(const std::string& eventName, const std::string& msg)>;

void setRewardedVideoEventHandler(EventHandler handler);
void initialise(const Properties& properties);
bool isRewardedVideoReady();
void loadRewardedVideo(std::string_view adUnitId);
void showRewardedVideo();

}  // namespace zv::Ads
