// Picture sizes fit where the screens put them on the 320 x 568 point window
// (files hold points x 2 pixels).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "GameAssetNames.h"
#include "PackLocation.h"
#include "Png.h"

using namespace packtest;

namespace {
constexpr float kW = 320, kH = 568;

struct Points {
    float w = 0, h = 0;
};
Points points(const std::string& name) {
    PngSize s = pngSize(findAsset(name));
    return {s.width / 2.0f, s.height / 2.0f};
}
}  // namespace

TEST(AssetLayout, EveryPictureDecodesAtWholePointSizes) {
    int bosses = bossCount();
    ASSERT_GT(bosses, 0);
    for (const std::string& name : pictureNames(bosses)) {
        assetgen::Image img = assetgen::readPng(findAsset(name));
        ASSERT_FALSE(img.empty()) << name << " does not decode";
        if (name == "Monster.png" || name == "magicCircle.png") continue;  // sheet textures
        EXPECT_EQ(img.width() % 2, 0) << name;
        EXPECT_EQ(img.height() % 2, 0) << name;
    }
}

TEST(AssetLayout, WindowPicturesFillTheWindow) {
    std::vector<std::string> names = {"Splash_ja.png", "Splash_en.png"};
    for (int i = 0; i <= bossCount(); ++i)
        names.push_back("Background_" + std::to_string(i) + ".png");
    for (int i = 0; i <= 4; ++i) names.push_back("PreTutorialImg_" + std::to_string(i) + ".png");
    for (const std::string& n : names) {
        Points p = points(n);
        EXPECT_EQ(p.w, kW) << n;
        EXPECT_EQ(p.h, kH) << n;
    }
    for (const char* banner : {"Banner.png", "Banner_En.png", "Banner_Android.png"})
        EXPECT_EQ(points(banner).w, kW) << banner;
}

TEST(AssetLayout, ButtonsAndGridsFitAcrossTheWindow) {
    // Three main buttons side by side across the bottom.
    Points main = points("Box_MainMenu.png");
    EXPECT_LE(3 * main.w, kW);
    EXPECT_GE(3 * main.w, kW - 12);
    // Four-column grids start 4 points from the left edge.
    Points cell = points("Box_MenuBtn.png");
    EXPECT_LE(4 * cell.w + 4, kW);
    EXPECT_EQ(points("Box_MagicBtnBox_Not_Ready.png").w, cell.w);
    // Grids hang from the top and must stay above the close button at y = 90:
    // the picture book's 30 kinds need 8 rows, the magic menu's 20 need 5.
    float closeTop = 90 + points("Box_CloseBtn.png").h / 2;
    EXPECT_GE(kH - 8 * cell.h, closeTop);
    // The settings grid's top row sits at H - 0.17 H and must not leave the window.
    EXPECT_LE(kH - kH * 0.17f + cell.h, kH);
}

TEST(AssetLayout, ListPanelsAndRowsFitTheirPlaces) {
    // Equipment and boss panels: anchored at (10, 100), below the state box.
    Points panel = points("Box_ShopBox.png");
    Points state = points("Box_GameStateBox.png");
    EXPECT_LE(10 + panel.w, kW - 10 + 0.01f);
    EXPECT_LE(100 + panel.h, kH * 0.96f - state.h / 2);
    // Rows are centred on the window and must lie inside the panel.
    Points row = points("Box_ShopBtn.png");
    EXPECT_GE(kW / 2 - row.w / 2, 10);
    EXPECT_LE(kW / 2 + row.w / 2, 10 + panel.w);
    // The visible list (panel height - (footer + 3) x 1.5) shows several rows.
    float visible = panel.h - (points("Box_ShopClose.png").h + 3) * 1.5f;
    EXPECT_GE(visible / row.h, 4);
    // Achievement rows fit the window; the menu panels fit above the banner.
    EXPECT_LE(points("Box_AchievementBtn.png").w, kW);
    EXPECT_LE(50 + points("Box_SettingBox.png").h, kH);
    EXPECT_LE(50 + points("Background_Menu.png").h, kH);
    Points alert = points("AlertView.png");
    EXPECT_LE(alert.w, kW);
    EXPECT_GT(alert.w, 2 * points("AlertViewBtn.png").w);
}

TEST(AssetLayout, BossesAreLargeAndMetersFillTheirFrames) {
    for (int i = 1; i <= bossCount(); ++i) {
        Points b = points("Boss_" + std::to_string(i) + ".png");
        EXPECT_GT(b.w, 80) << i;  // hit effects land 40 points inside the edges
        EXPECT_GT(b.h, 80) << i;
    }
    for (int v = 0; v <= 2; ++v) {
        Points fill = points("MeterMax_" + std::to_string(v) + ".png");
        Points frame = points("MeterFrame_" + std::to_string(v) + ".png");
        EXPECT_LT(fill.w, frame.w) << v;
        EXPECT_LE(fill.h, frame.h) << v;
    }
}
