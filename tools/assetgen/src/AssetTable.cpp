/*
 * Holds the catalogue of pictures, effects and character sheets to generate, and turns its name
 * patterns into concrete file names. A picture row gives a name or a pattern, an index range, a
 * folder, a size in points and the painter that draws it. expand() resolves such a row with the
 * number of bosses and uses formatName() to fill in the index. The tables are plain data, so most
 * changes to the set of files are a matter of editing rows.
 */
#include "AssetTable.h"

#include <cstdio>

#include "art/Effects.h"

namespace assetgen {

// Returns string literals, so the pointer stays valid for the whole run and must not be freed.
const char* folderName(Folder folder) {
    switch (folder) {
        case Folder::Effect:
            return "HD/Effect";
        case Folder::Font:
            return "HD/Font";
        case Folder::Image:
            return "HD/Image";
        case Folder::Sound:
            return "HD/Sound";
    }
    // Reached only with a value outside the four enumerators. The switch has no default, which
    // lets a compiler warn when a new folder is added without a case.
    return "HD";
}

// Window 320 x 568. Sizes in points; why each is so is in README.md.
const std::vector<PictureEntry>& pictureTable() {
    using F = Folder;
    using L = Last;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Rows with L::BossCount ignore their `last` value: with 5 bosses, Background runs from
    // 0 to 5 and Boss from 1 to 5. Rows with a plain name still carry an index, as Splash_ja with
    // 1 and Splash_en with 0, which is handed out beside the name and tells apart files that share
    // a painter. Meter rows are split by index because their sizes differ; a frame is 4 points
    // larger than its fill both ways, for example 204 x 18 around 200 x 14.
    static const std::vector<PictureEntry> table = {
        // Whole-window pictures
        {"Background_%d.png", 0, 0, L::BossCount, F::Image, 320, 568, art::background},
        {"Splash_ja.png", 1, 1, L::Fixed, F::Image, 320, 568, art::splash},
        {"Splash_en.png", 0, 0, L::Fixed, F::Image, 320, 568, art::splash},
        {"PreTutorialImg_%d.png", 0, 4, L::Fixed, F::Image, 320, 568, art::prologue},
        {"Banner.png", 0, 0, L::Fixed, F::Image, 320, 50, art::banner},
        {"Banner_En.png", 1, 1, L::Fixed, F::Image, 320, 50, art::banner},
        {"Banner_Android.png", 2, 2, L::Fixed, F::Image, 320, 50, art::banner},
        // Panels: menu screens fill the window above the 50-point banner
        {"Background_Menu.png", 0, 0, L::Fixed, F::Image, 320, 518, art::menuPanel},
        {"Box_SettingBox.png", 0, 0, L::Fixed, F::Image, 320, 518, art::titledPanel},
        {"Box_ShopBox.png", 0, 0, L::Fixed, F::Image, 300, 420, art::panel},
        {"Box_ShopBtn.png", 0, 0, L::Fixed, F::Image, 290, 60, art::shopRow},
        {"Box_ShopClose.png", 0, 0, L::Fixed, F::Image, 290, 40, art::shopFooter},
        {"Box_AchievementBtn.png", 0, 0, L::Fixed, F::Image, 300, 72, art::shopRow},
        {"Box_InputBox.png", 0, 0, L::Fixed, F::Image, 280, 170, art::panel},
        {"AlertView.png", 0, 0, L::Fixed, F::Image, 280, 190, art::panel},
        {"Box_GameStateBox.png", 0, 0, L::Fixed, F::Image, 200, 40, art::stateBox},
        {"Box_EditBox.png", 0, 0, L::Fixed, F::Image, 160, 30, art::editBox},
        // Buttons
        {"Box_MainMenu.png", 0, 0, L::Fixed, F::Image, 106, 50, art::mainMenuButton},
        {"Box_MenuBtn.png", 0, 0, L::Fixed, F::Image, 78, 56, art::menuButton},
        {"Box_MagicBtnBox_Not_Ready.png", 0, 0, L::Fixed, F::Image, 78, 56, art::lockedMenuButton},
        {"Box_CloseBtn.png", 0, 0, L::Fixed, F::Image, 140, 40, art::closeButton},
        {"Box_MessageBtn.png", 0, 0, L::Fixed, F::Image, 280, 50, art::messageButton},
        {"AlertViewBtn.png", 0, 0, L::Fixed, F::Image, 100, 36, art::alertButton},
        {"Box_MenuCloseBtn.png", 0, 0, L::Fixed, F::Image, 36, 36, art::crossButton},
        // Meters: 0 boss hit points, 1 hero hit points, 2 achievement progress
        {"MeterFrame_%d.png", 0, 0, L::Fixed, F::Image, 204, 18, art::meterFrame},
        {"MeterFrame_%d.png", 1, 1, L::Fixed, F::Image, 164, 16, art::meterFrame},
        {"MeterFrame_%d.png", 2, 2, L::Fixed, F::Image, 104, 12, art::meterFrame},
        {"MeterMax_%d.png", 0, 0, L::Fixed, F::Image, 200, 14, art::meterFill},
        {"MeterMax_%d.png", 1, 1, L::Fixed, F::Image, 160, 12, art::meterFill},
        {"MeterMax_%d.png", 2, 2, L::Fixed, F::Image, 100, 8, art::meterFill},
        // Icons
        {"Icon_MainMenu_Equipment.png", 0, 0, L::Fixed, F::Image, 36, 36, art::iconSword},
        {"Icon_MainMenu_Boss.png", 0, 0, L::Fixed, F::Image, 36, 36, art::iconSkull},
        {"Icon_MainMenu_Menu.png", 0, 0, L::Fixed, F::Image, 36, 36, art::iconMenu},
        {"Icon_Twitter.png", 0, 0, L::Fixed, F::Image, 36, 36, art::iconShare},
        {"Icon_JewelBtn.png", 0, 0, L::Fixed, F::Image, 48, 40, art::iconJewelButton},
        {"Icon_Jewel.png", 0, 0, L::Fixed, F::Image, 48, 48, art::iconJewel},
        {"Icon_Heart_%d.png", 0, 1, L::Fixed, F::Image, 24, 24, art::iconHeart},
        {"Icon_Star_%d.png", 0, 1, L::Fixed, F::Image, 20, 20, art::iconStar},
        {"Icon_Badge.png", 0, 0, L::Fixed, F::Image, 22, 22, art::iconBadge},
        {"Icon_Arrow.png", 0, 0, L::Fixed, F::Image, 32, 32, art::iconArrow},
        {"Icon_Treasure.png", 0, 0, L::Fixed, F::Image, 48, 48, art::iconTreasure},
        {"TreasureBox_%d.png", 0, 3, L::Fixed, F::Image, 48, 48, art::treasureBox},
        {"Icon_Map.png", 0, 0, L::Fixed, F::Image, 40, 40, art::iconMap},
        {"Icon_Other.png", 0, 0, L::Fixed, F::Image, 56, 56, art::iconGear},
        {"Icon_Gamecenter.png", 0, 0, L::Fixed, F::Image, 56, 56, art::iconTrophy},
        {"Icon_Achievement.png", 0, 0, L::Fixed, F::Image, 56, 56, art::iconCrown},
        {"Icon_Menu_PictuerBook.png", 0, 0, L::Fixed, F::Image, 56, 56, art::iconBook},
        {"Icon_Sound_Off.png", 0, 0, L::Fixed, F::Image, 56, 56, art::iconSound},
        {"Icon_Sound_On.png", 1, 1, L::Fixed, F::Image, 56, 56, art::iconSound},
        {"EffectBtnImage_%d.png", 0, 19, L::Fixed, F::Image, 64, 64, art::effectButtonImage},
        // Bosses: larger than 80 points both ways (hits land 40 points inside)
        {"Boss_%d.png", 1, 0, L::BossCount, F::Image, 160, 160, art::boss},
    };
    return table;
}

// The effect catalogue: base names and frame counts as the effects play them.
const std::vector<EffectEntry>& effectTable() {
    // Columns are base name, frame count, frame width and height in points, normal blending,
    // painter and variant. Some painters serve several rows and differ by the variant alone:
    // darkMagicCircle is fx::magicCircle with 1. Normal blending is set for DarkChara,
    // darkMagicCircle, darkmokusei and darkthunder, but not for Dark_0 to Dark_2, so it can't be
    // inferred from the name. The number at the end of a base name such as Fire_1 belongs to the
    // name; the frame index is added after it.
    static const std::vector<EffectEntry> table = {
        {"magicCircle", 11, 120, 120, false, fx::magicCircle, 0},
        {"DarkChara", 4, 64, 64, true, fx::darkFigure, 0},
        {"darkMagicCircle", 11, 120, 120, true, fx::magicCircle, 1},
        {"darkmokusei", 7, 80, 80, true, fx::orbBurst, 1},
        {"darkthunder", 8, 64, 128, true, fx::bolt, 1},
        {"PurpleLight", 7, 48, 48, false, fx::purpleLight, 0},
        {"SlashFire", 27, 64, 64, false, fx::slashFire, 0},
        {"fenix", 17, 64, 64, false, fx::phoenix, 0},
        {"sword", 9, 40, 96, false, fx::sword, 0},
        {"ice", 30, 96, 128, false, fx::iceCrystal, 0},
        {"Fire_0", 10, 64, 64, false, fx::fire, 0},
        {"Fire_1", 10, 80, 80, false, fx::fire, 1},
        {"Fire_2", 8, 96, 96, false, fx::fire, 2},
        {"Blast_0", 8, 64, 64, false, fx::blast, 0},
        {"Blast_1", 7, 80, 80, false, fx::blast, 1},
        {"Blast_2", 10, 96, 96, false, fx::blast, 2},
        {"Ice_0", 8, 64, 64, false, fx::iceShards, 0},
        {"Ice_1", 8, 80, 80, false, fx::iceShards, 1},
        {"Ice_2", 8, 96, 96, false, fx::iceShards, 2},
        {"Water_0", 8, 64, 64, false, fx::water, 0},
        {"Water_1", 15, 80, 80, false, fx::water, 1},
        {"Water_2", 7, 96, 96, false, fx::water, 2},
        {"Wind_0", 8, 64, 64, false, fx::wind, 0},
        {"Wind_1", 8, 80, 80, false, fx::wind, 1},
        {"Wind_2", 15, 96, 96, false, fx::wind, 2},
        {"Dark_0", 10, 64, 64, false, fx::darkOrb, 0},
        {"Dark_1", 8, 80, 80, false, fx::darkOrb, 1},
        {"Dark_2", 10, 96, 96, false, fx::darkOrb, 2},
        {"Lightning_0", 8, 64, 96, false, fx::lightning, 0},
        {"Lightning_1", 7, 64, 96, false, fx::lightning, 1},
        {"Lightning_2", 15, 80, 128, false, fx::lightning, 2},
        {"Effect_Arm_1", 9, 64, 64, false, fx::impact, 1},
        {"Effect_Arm_2", 5, 64, 64, false, fx::impact, 2},
        {"Effect_Arm_3", 7, 64, 64, false, fx::impact, 3},
        {"Effect_Arm_4", 8, 64, 64, false, fx::impact, 4},
        {"Effect_Arm_5", 9, 64, 64, false, fx::impact, 5},
        {"Effect_Arm_6", 9, 64, 64, false, fx::impact, 6},
        {"Effect_Arm_7", 5, 64, 64, false, fx::impact, 7},
        {"Effect_Arm_8", 5, 64, 64, false, fx::impact, 8},
        {"thunder", 8, 64, 128, false, fx::bolt, 0},
        {"light", 10, 64, 128, false, fx::lightPillar, 0},
        {"mokusei", 7, 80, 80, false, fx::orbBurst, 0},
        {"lightSmall", 10, 48, 96, false, fx::lightPillar, 1},
    };
    return table;
}

// Field monsters 40 points (the spawn grid is 40 x 28 points); the hero 32.
const CharacterSheet kMonsterSheet = {"Monster", 30, 0, 1, 40, 40};
// 3 poses in 4 directions make 12 frames of 32 x 32 points. As there are directions, frame names
// take two indices and the `first` value of 0 has no use here.
const CharacterSheet kPlayerSheet = {"Player", 3, 4, 0, 32, 32};
// Same layout as the player's sheet, so both give the same number and size of frames.
const CharacterSheet kPriestSheet = {"Priest", 3, 4, 0, 32, 32};

// The format must hold exactly one %d; it arrives as a runtime string, so the compiler can't be
// counted on to check it. A result longer than 127 characters is cut off, not overrun.
// "Icon_Star_%d.png" with 1 gives "Icon_Star_1.png".
std::string formatName(const char* format, int a) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a);
    return buffer;
}

// For names with two indices: the format needs two %d, filled in the order a, b. The limit of 127
// characters applies here too.
std::string formatName(const char* format, int a, int b) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

// Both ends of the range are included, so Icon_Heart_%d.png with 0 to 1 gives two files. When the
// range is empty, as for Boss_%d.png with no bosses (1 to 0), the result is empty too.
std::vector<NamedIndex> expand(const PictureEntry& entry, int bossCount) {
    int last = entry.lastFrom == Last::BossCount ? bossCount : entry.last;
    // Any percent sign marks the name as a pattern, so a plain file name must not contain one.
    bool isFormat = std::string(entry.name).find('%') != std::string::npos;
    std::vector<NamedIndex> out;
    for (int i = entry.first; i <= last; ++i) {
        // The index goes along with the name because a plain name doesn't reveal it.
        out.push_back({isFormat ? formatName(entry.name, i) : entry.name, i});
        // A plain name stands for one file; going on would list the same file again for each
        // further index.
        if (!isFormat) break;
    }
    return out;
}

}  // namespace assetgen
