#pragma once
// The sound-manager package: named clips played once, and one mute toggle.

#include <cfloat>
#include <functional>
#include <string_view>

#include "platform/math.h"

namespace zv::SoundManager {

// A volume or pitch of FLT_MAX asks for the package's default.
void play(std::string_view clip, bool loop = false, float delay = 0, float volume = FLT_MAX,
          float pitch = FLT_MAX, Vec3 position = {}, std::function<void()> onEnd = {},
          float duckVolume = 0, float duckPitch = 1);
void toggleMute();
bool isMuted();

}  // namespace zv::SoundManager
