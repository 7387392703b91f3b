#pragma once
// The gameplay scene "Level1", one file a screen: the play field (play_field.cpp), the main
// menu, the settings panel, the in-play HUD with the progress bar (hud.cpp), the end of
// play, the level map, the skins screen, the pause menu and the pop-up box. level1.cpp puts
// them together, back to front.

#include <vector>

#include "decor/InputHints.h"
#include "platform/scene.h"

namespace zv {

class GameplayManager;
class Share;

// What the screens of the layout hand to one another.
struct Level1Layout {
    GameplayManager* gm = nullptr;  // on the first object of the scene, so it starts first
    Obj cameraRig;                  // the camera; the controller's mainCameraRef
    Obj canvas;                     // the root of every UI element
    Obj mainMenuParent;             // the main menu; its decorations come later
    Obj playBtn;                    // the main menu's play button
    Obj settingMenuParent;          // the settings panel; its links row comes later
                                    // (a 720×720 panel: its band from 20 to 170 units above
                                    // its bottom edge is free for them)
    Obj basicLiveStatisticsParent;  // the in-play HUD group
    Obj pauseMenu;                  // the pause menu: a cover with a 700×760 centred panel
    TemplateRef lifePickup;         // the life that the HUD drops in
    // The level map and the skins screen: full-screen covers, each with a centred panel of
    // 1560×980 whose title sits at the top and whose close button sits at the top left;
    // the panel's band from 170 to 840 units above its bottom edge is free for the contents.
    Obj levelsMenuParent, levelsMenuPanel, levelsHideBtn, unlockAllLevelsBtn;
    Obj skinsMenuParent, skinsMenuPanel, skinsHideBtn;
    // Texts that name the controls, in touch words and in mouse-and-keyboard words.
    std::vector<InputHints::Hint> hints;
};

// play_field.cpp: the level backdrops, and the field itself (the dragon, the waves' values
// and templates, coins, pick-ups, the parallax panels, the camera's shake).
void buildBackdrops(Level1Layout& layout);
void buildPlayField(Level1Layout& layout);
// main_menu.cpp
void buildMainMenu(Level1Layout& layout);
void buildMainMenuShareColumn(Level1Layout& layout, Share& share);
void buildMainMenuDecorations(Level1Layout& layout);
// settings_panel.cpp
void buildSettingsPanel(Level1Layout& layout);
// The row of entries along the settings panel's top, each opening a screen of its own:
// comfort, the language, moving progress. As tall as a thumb on a phone, clear of the
// switches beneath and of one another.
inline constexpr Vec2 kSettingsEntries[] = {{-450, 332}, {0, 332}, {450, 332}};
inline constexpr Vec2 kSettingsEntrySize{400, 124};
// comfort_panel.cpp: the comfort screen, and its button on the settings panel
void buildComfortPanel(const Level1Layout& layout, Obj settings);
// language_panel.cpp: the settings panel's language entry and the screen it opens, built
// the first time the panel opens.
void buildLanguagePanel(Level1Layout& layout);
void buildSettingsLinks(Level1Layout& layout, Share& share);
// hud.cpp
void buildInPlayGroups(Level1Layout& layout);
void buildHud(Level1Layout& layout);
void buildProgressBar(Level1Layout& layout);
void buildFloatingTexts(Level1Layout& layout);
void buildFrameRateReadout();
// end_of_play.cpp
void buildCelebration(Level1Layout& layout);
void buildEndOfPlay(Level1Layout& layout);
// level_map.cpp
void buildLevelMapFrame(Level1Layout& layout);
void buildLevelMapGrid(Level1Layout& layout);
// skins_screen.cpp
void buildSkinsFrame(Level1Layout& layout);
void buildSkinsScreen(Level1Layout& layout);
// pause_menu.cpp
void buildPauseMenu(Level1Layout& layout);
// pop_up.cpp
void buildPopUp(Level1Layout& layout);
// transfer_screen.cpp: "Move progress" and its entry on the settings panel, built the first
// time the panel opens; at the scene's load only when the game came with a code to offer.
void buildTransferEntry(const Level1Layout& layout);
void buildTransferScreenForOfferedCode(const Level1Layout& layout);

// Registers "Level1" at build index 1.
void registerLevel1();

}  // namespace zv
