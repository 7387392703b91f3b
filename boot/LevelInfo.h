#pragma once
// The names of the game's scenes.

namespace zv {

class LevelInfo {
  public:
    static constexpr const char* LoadingScreen = "LoadingScreen";
    static constexpr const char* MainMenu = "MainMenu";
    static constexpr const char* Level1 = "Level1";
    static constexpr const char* Logo = "LogoScene";
};

}  // namespace zv
