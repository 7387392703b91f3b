#pragma once
// The analytics SDK: progression events.

#include <string_view>

namespace zv::Analytics {

enum class Progression { Start, Complete, Fail };

void initialise();
void progressionEvent(Progression status, std::string_view progression1,
                      std::string_view progression2);

}  // namespace zv::Analytics
