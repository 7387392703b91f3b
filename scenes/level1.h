#pragma once
// The gameplay scene "Level1", built in layers: the core (controller, camera rig,
// canvas), the menus and end-of-play screen, the play (dragon, waves, HUD, progress
// bar), the unlockables and outreach, and last the overlays that sit on top of all.

#include <vector>

#include "decor/InputHints.h"
#include "platform/scene.h"

namespace zv {

class GameplayManager;

// What the layers of the layout hand to one another.
struct Level1Layout {
    GameplayManager* gm = nullptr;  // on the first object of the scene, so it starts first
    Obj cameraRig;                  // the camera; the controller's mainCameraRef
    Obj canvas;                     // the root of every UI element
    Obj mainMenuParent;             // the main menu; later layers add their buttons to it
    Obj settingMenuParent;          // the settings panel; later layers add their buttons to it
                                    // (a 720×720 panel: its band from 20 to 170 units above
                                    // its bottom edge is free for them)
    Obj basicLiveStatisticsParent;  // the in-play HUD group
    // The level map and the skins screen: full-screen covers, each with a centred panel of
    // 1560×980 whose title sits at the top and whose close button sits at the top right;
    // the panel's band from 170 to 840 units above its bottom edge is free for the contents.
    Obj levelsMenuParent, levelsMenuPanel, levelsHideBtn, unlockAllLevelsBtn;
    Obj skinsMenuParent, skinsMenuPanel, skinsHideBtn;
    // Texts that name the controls, in touch words and in mouse-and-keyboard words.
    std::vector<InputHints::Hint> hints;
};

void buildLevel1Menus(Level1Layout& layout);
// The screens, one file each, built in their place among the layers.
void buildMainMenu(Level1Layout& layout);
void buildSettingsPanel(Level1Layout& layout);
void buildLevelMapFrame(Level1Layout& layout);
void buildLevelMapGrid(Level1Layout& layout);
void buildSkinsFrame(Level1Layout& layout);
void buildSkinsScreen(Level1Layout& layout);
void buildPauseMenu(Level1Layout& layout);
void buildLevel1Play(Level1Layout& layout);
void buildLevel1Extras(Level1Layout& layout);
void buildLevel1Overlays(Level1Layout& layout);

// Registers "Level1" at build index 1.
void registerLevel1();

}  // namespace zv
