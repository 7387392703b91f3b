#pragma once
// The analytics SDK's object of the boot scene: the SDK starts when the boot switches
// this object on (only while analytics is active).

#include "platform/script.h"

namespace zv {

class AnalyticsStartup : public Script {
  public:
    void onEnable() override;
};

}  // namespace zv
