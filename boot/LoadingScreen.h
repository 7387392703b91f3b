#pragma once
// The loading screen of the splash road: shown while a scene loads, its bar following
// the load's progress, hidden when the new scene has finished loading. Its object must
// survive scene loads for LoadScene to work after the first scene change.

#include <memory>
#include <string>

#include "platform/scene.h"
#include "platform/scenes.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace zv {

class LoadingScreen : public Script {
  public:
    Obj rootObject;
    ScrollBarRef loadingBar;
    std::shared_ptr<const AsyncLoad> asyncOp;
    static inline Ref<LoadingScreen> inst;

    void awake() override;
    void update() override;

    static void Show();
    static void Hide();
    static void LoadScene(std::string lvlName);

  private:
    Routine _LoadScene(std::string lvlName);
};

}  // namespace zv
