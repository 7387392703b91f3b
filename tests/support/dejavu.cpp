/*
 * Loads the game's font with its fallback on the first call and hands the same shared object to
 * every later one. A failed load is kept as null too, and is not tried again.
 */
#include "tests/support/dejavu.h"

#include <gtest/gtest.h>

#include <string>

#include "app/startup.h"

namespace zv::test {

std::shared_ptr<const engine::Font> dejaVu() {
    static std::shared_ptr<const engine::Font> font = [] {
        std::string error;
        std::unique_ptr<engine::Font> f = engine::Font::fromFile(app::kDefaultFontPath, &error);
        EXPECT_TRUE(f) << error;
        // With the game's second font, for the Japanese signs.
        if (f)
            f->addFallback(app::kDefaultFallbackFontPath,
                           [](const std::string& line) { ADD_FAILURE() << line; });
        // The font becomes const only here, once the fallback has been added.
        return std::shared_ptr<const engine::Font>(std::move(f));
    }();
    return font;
}

}  // namespace zv::test
