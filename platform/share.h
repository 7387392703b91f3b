#pragma once
// The share-sheet plug-in.

#include <string_view>

namespace zv::ShareSheet {

void show(std::string_view subject, std::string_view text);

}  // namespace zv::ShareSheet
