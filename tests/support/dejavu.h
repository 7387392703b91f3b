#pragma once
// The game's own font, DejaVu Sans Bold from its Debian package with the game's second font
// for the glyphs it lacks, for tests that measure or draw text.

#include <memory>

#include "engine/font.h"

namespace zv::test {

// Loaded once per test program; a failure to load it fails the test that asked.
std::shared_ptr<const engine::Font> dejaVu();

}  // namespace zv::test
