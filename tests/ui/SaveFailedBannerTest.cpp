// A save that fails must be seen by the player, and the banner must go once a save succeeds.
#include "ui/SaveFailedBanner.h"

#include "core/Data.h"
#include "engine/KeyValueStore.h"
#include "tests/support/Files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(SaveFailedBanner, AFullDiskShowsTheBannerUntilASaveSucceedsAndKeepsTheOldRecord) {
    const fs::path folder = fs::temp_directory_path() / ("banner-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(std::random_device{}()));
    eng::KeyValueStore store(folder / "save.json");
    store.SetLog([](const std::string&) {});
    Murn::DataManager::SetStore(&store);
    SaveFailedBanner banner;

    store.SetString("Save", "level 3");
    ASSERT_TRUE(store.Save());
    banner.OnFrame();
    EXPECT_FALSE(banner.showing());

    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "background save" : "direct save");
        // The staging file leads to a full device: the write fails as on a full disk (and the
        // failed write removes the link).
        fs::create_symlink("/dev/full", store.TempFile());
        store.SetString("Save", "level 6");
        if (background) {
            store.SaveSoon();
            (void)store.Flush();
        } else {
            EXPECT_FALSE(store.Save());
        }
        banner.OnFrame();
        EXPECT_TRUE(banner.showing());
        EXPECT_NE(banner.text().find("No space left on device"), std::string::npos) << banner.text();
        EXPECT_EQ(banner.text().find(folder.string()), std::string::npos)
            << "no paths on the screen: " << banner.text();
        EXPECT_EQ(testsupport::ReadBytes(folder / "save.json"), R"({"Save":"level 3"})");
    }

    // Space again: the next save moment goes through.
    store.SaveSoon();
    (void)store.Flush();
    banner.OnFrame();
    EXPECT_FALSE(banner.showing());
    EXPECT_EQ(testsupport::ReadBytes(folder / "save.json"), R"({"Save":"level 6"})");

    Murn::DataManager::SetStore(nullptr);
    fs::remove_all(folder);
}

} // namespace
