#pragma once
// Scene layouts and scene loading.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene.h"

namespace zv {

enum class LoadMode { Single, Additive };

class AsyncLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

  private:
    friend class ObjAccess;
    float progress_ = 0;
    bool done_ = false;
};

// A scene layout builds the objects of its scene and fills their scripts' fields.
using SceneLayout = std::function<void()>;
void registerScene(std::string name, int buildIndex, SceneLayout layout);
// More of the active scene's layout, built after its load (the first time a panel opens):
// its objects are the layout's, traced as those built at the load are.
void buildLayoutLater(const SceneLayout& more);

namespace SceneManager {
// Asynchronous loads complete after at least one frame.
std::shared_ptr<const AsyncLoad> loadSceneAsync(std::string_view name,
                                                LoadMode mode = LoadMode::Single);
std::shared_ptr<const AsyncLoad> loadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
// A plain load takes effect at the end of the current frame.
void loadScene(std::string_view name, LoadMode mode = LoadMode::Single);
// Calls `notice` each time a scene has finished loading, while `owner` lives.
void onSceneLoaded(Obj owner, std::function<void(const std::string& name)> notice);
std::string activeSceneName();
}  // namespace SceneManager

}  // namespace zv
