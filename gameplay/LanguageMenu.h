#pragma once
// The language screen over the settings panel: the device's language and every language the
// game speaks, each named in its own words. A choice is kept with the progress and the menu
// is built again in it.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

// It rides on the settings panel, which builds the entry and the screen the first time it
// opens: a game that never opens the panel holds none of their objects.
class LanguageMenu : public Script {
  public:
    std::function<void(LanguageMenu&)> buildScreen;
    // The kill goal as this load of the scene found it: building the menu again in another
    // language must not count as a new play of the level.
    std::int32_t killGoalAtLoad = 0;
    Obj languageMenuParent;
    // One a row: the device's language first, then state/Languages.h's kAll in order; each
    // with the mark that shows it chosen.
    std::vector<Obj> languageBtnParents, languageChosenMarks;

    void onEnable() override;
    void LanguageShowBtnFunc();
    void LanguageHideBtnFunc();
    // `stored` is the language's number under the "language" key; 0 follows the device.
    void LanguageSelectBtnFunc(int stored);

  private:
    bool reloading = false;
};

}  // namespace zv
