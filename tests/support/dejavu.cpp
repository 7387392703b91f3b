#include "tests/support/dejavu.h"

#include <gtest/gtest.h>

#include <string>

#include "app/startup.h"

namespace zv::test {

std::shared_ptr<const engine::Font> dejaVu() {
    static std::shared_ptr<const engine::Font> font = [] {
        std::string error;
        std::shared_ptr<const engine::Font> f =
            engine::Font::fromFile(app::kDefaultFontPath, &error);
        EXPECT_TRUE(f) << error;
        return f;
    }();
    return font;
}

}  // namespace zv::test
