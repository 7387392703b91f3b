// The settings: the command line's over the file's over the default, a file's bad lines
// said once each, and scripts reading them through the engine's backend.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/common/settings_source.h"
#include "engine/engine.h"
#include "platform/settings.h"
#include "tests/support/run_game.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

TEST(Settings, CommandLineBeatsTheFileWhichBeatsTheDefault) {
    auto dir = test::makeTempDir();
    const fs::path file = *dir / "settings.ini";
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before anything reads it. Counted from 1, the fourth line has no equals sign and the sixth
    // has no key. The seventh is well formed and fails only when read as a number.
    std::ofstream(file) << "# the installation's settings\n"
                           "probeUrl = http://file.example/\n"
                           "probeTimeout=1.5\n"
                           "this line has no equals sign\n"
                           "font=/fonts/a.ttf\n"
                           "=value without key\n"
                           "volume=loud\n";
    settings::FileSettings settings({{"font", "/fonts/b.ttf"}}, file);
    // Capture starts after the constructor, so the complaints about the file's lines have to come
    // from a lookup.
    testing::internal::CaptureStderr();
    EXPECT_EQ(settings.text("font", "default"), "/fonts/b.ttf");
    EXPECT_EQ(settings.text("probeUrl", "http://example.com/"), "http://file.example/");
    EXPECT_EQ(settings.number("probeTimeout", 3), 1.5);
    EXPECT_EQ(settings.text("missing", "fallback"), "fallback");
    EXPECT_EQ(settings.number("volume", 0.5), 0.5);
    // The second read of the same bad number must add nothing to stderr, or the count below would
    // be 4.
    EXPECT_EQ(settings.number("volume", 0.5), 0.5);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 4"), std::string::npos) << err;
    EXPECT_NE(err.find("line 6"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;  // two lines, one number
    // A file that does not exist counts as an empty one.
    settings::FileSettings none({}, *dir / "none.ini");
    EXPECT_EQ(none.text("font", "default"), "default");
}

// Scripts read the settings through the engine's backend, and every default without one.
TEST(Settings, ScriptsReadTheBackendsSettings) {
    settings::FileSettings settings({{"probeUrl", "http://cli.example/"}, {"probeTimeout", "2"}},
                                    "/nowhere/settings.ini");
    {
        // The engine is given only a pointer, so the settings are declared outside this block and
        // outlive it. The block ends this engine before the bare one is made.
        engine::Engine engine{engine::Backend{.settings = &settings}};
        EXPECT_EQ(Settings::text("probeUrl", "http://example.com/"), "http://cli.example/");
        EXPECT_EQ(Settings::number("probeTimeout", 3), 2);
        EXPECT_EQ(Settings::text("font", "default"), "default");
    }
    engine::Engine bare{engine::Backend{}};
    EXPECT_EQ(Settings::text("probeUrl", "http://example.com/"), "http://example.com/");
    EXPECT_EQ(Settings::number("probeTimeout", 3), 3);
}

}  // namespace
}  // namespace zv
