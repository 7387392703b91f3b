#pragma once
// A finish object's contact: completes the level once per scene load.

#include "platform/physics2d.h"
#include "platform/scene.h"
#include "platform/script.h"

namespace zv {

class UserControler : public Script {
  public:
    static UserControler* _instance();

    static inline bool isLevelFinish = false;

    void start() override;
    void onContact3D(Collider3D& other) override;

  private:
    static inline Ref<UserControler> _mainInstance;
};

}  // namespace zv
