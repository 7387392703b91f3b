#pragma once
// The boot scene (the one the program starts) and the splash road's scenes, one file each:
// boot.cpp, loading_screen.cpp, logo.cpp, menu_scene.cpp.

namespace zv {

// The name of the boot scene.
inline constexpr const char* kBootScene = "Boot";
// The scene that starts the splash road: loading screen, logo, menu.
inline constexpr const char* kSplashScene = "Splash";

// Registers the boot scene at build index 0 and "LoadingScreen", "LogoScene",
// "MainMenu" and the splash start after "Level1".
void registerBootScenes();

// The scenes' layouts.
void buildLoadingScreen();
void buildLogo();
void buildMenuScene();

}  // namespace zv
