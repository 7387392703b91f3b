#pragma once
// The art kept in a file once made, so that later starts read it instead of drawing it again.
// The file holds the art code's version: art of another version, or a file that is damaged,
// is not used.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources.h"

namespace zv::assets {

// The version of the code that draws the art, as the build computed it.
const std::string& artVersion();

// The textures kept in `file` for `version`. Nothing when there is no file, when it holds
// another version's art (`why` stays empty) or when it is damaged (`why` says how).
std::optional<std::vector<engine::TextureData>> readArtCache(const std::filesystem::path& file,
                                                             const std::string& version,
                                                             std::string* why);

// Keeps `textures` in `file` for `version`, replacing it whole or not at all; false, with why,
// when it cannot.
bool writeArtCache(const std::filesystem::path& file, const std::string& version,
                   const std::vector<engine::TextureData>& textures, std::string* why);

}  // namespace zv::assets
