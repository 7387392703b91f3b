// The game installed like a desktop program: `cmake --install` into a fresh prefix puts
// the binary, a valid launcher entry, the icons, the man page and the software centres'
// AppStream metainfo in their usual places, and the installed binary runs from any directory.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/files.h"
#include "tests/support/run_game.h"
#include "tests/support/shell.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::shell;

class Installed : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = test::makeTempDir();
        prefix_ = *dir_ / "prefix";
        auto run = shell("cmake --install '" + std::string(ZV_BUILD_DIR) + "' --prefix '" +
                         prefix_.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    }
    static void TearDownTestSuite() { dir_.reset(); }
    // Runs the installed binary from the root directory, with its own XDG folders.
    static test::ShellResult fromRoot(const std::string& args) {
        return shell("cd / && XDG_DATA_HOME='" + dir_->string() + "/data' XDG_CONFIG_HOME='" +
                     dir_->string() + "/config' '" + (prefix_ / "bin/zarvella").string() + "' " +
                     args);
    }
    static inline std::shared_ptr<const fs::path> dir_;
    static inline fs::path prefix_;
};

TEST_F(Installed, TheBinaryRunsFromAnyDirectoryAndFindsItsFont) {
    ASSERT_TRUE(fs::exists(prefix_ / "bin/zarvella"));
    auto version = fromRoot("--version");
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, std::string("zarvella ") + ZV_VERSION + "\n");

    // A screenshot needs the font: the run would say so if it could not find it.
    const fs::path shot = *dir_ / "shot.png";
    auto run = fromRoot("--headless --seconds 1.2 --screenshot 1=" + shot.string());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("font"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::exists(shot)) << run.err;
}

TEST_F(Installed, TheLauncherEntryIsValidAndNamesTheInstalledBinary) {
    const fs::path entry = prefix_ / "share/applications/zarvella.desktop";
    ASSERT_TRUE(fs::exists(entry));
    auto check = shell("desktop-file-validate '" + entry.string() + "'");
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_EQ(check.out + check.err, "");
    const std::string text = test::readFile(entry);
    EXPECT_NE(text.find("Exec=" + (prefix_ / "bin/zarvella").string() + "\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Icon=zarvella\n"), std::string::npos) << text;
}

TEST_F(Installed, IconsComeAtTheUsualSizesWithTheDragonOnAClearCorner) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const fs::path png = prefix_ / ("share/icons/hicolor/" + std::to_string(size) + "x" +
                                        std::to_string(size) + "/apps/zarvella.png");
        int w = 0, h = 0, channels = 0;
        unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 4);
        ASSERT_TRUE(pixels) << png;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
        auto at = [&](int x, int y) { return pixels + (std::size_t(y) * w + x) * 4; };
        EXPECT_EQ(at(0, 0)[3], 0) << "the tile's corner is rounded off";
        // The dragon is green on the night-blue tile: many opaque green pixels inside.
        int green = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = at(x, y);
                green += p[3] == 255 && p[1] > p[0] + 40 && p[1] > p[2] + 40;
            }
        EXPECT_GT(green, size * size / 12);
        stbi_image_free(pixels);
    }
}

// What software centres read: valid AppStream that names the launcher and this version.
TEST_F(Installed, TheMetainfoIsValidAndNamesTheLauncherAndVersion) {
    const fs::path info = prefix_ / "share/metainfo/org.zarvella.zarvella.metainfo.xml";
    ASSERT_TRUE(fs::exists(info));
    auto check = shell("appstreamcli validate --no-net --pedantic '" + info.string() + "'");
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    const std::string text = test::readFile(info);
    EXPECT_NE(text.find("<launchable type=\"desktop-id\">zarvella.desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(text.find(std::string("<release version=\"") + ZV_VERSION + "\""), std::string::npos)
        << "the newest release is this build's version";
}

TEST_F(Installed, TheManPageIsThere) {
    const std::string page = test::readFile(prefix_ / "share/man/man6/zarvella.6");
    EXPECT_EQ(page.rfind(".TH ZARVELLA 6", 0), 0u);
    EXPECT_NE(page.find("settings.ini"), std::string::npos);
}

}  // namespace
}  // namespace zv
