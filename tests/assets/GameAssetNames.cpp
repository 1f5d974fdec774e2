/*
 * Builds the lists of file names that the asset tests look up. Fixed names are written out, and
 * numbered families are expanded from inclusive ranges, so a wrong bound here changes which files
 * a test demands. Nothing in this code touches the disk: the lists become meaningful when
 * findAsset tries a name in the folders of searchPaths, or when a sheet's frames are compared with
 * the expected set. The effect table and the folder list are built once and handed out by
 * reference; the other lists are fresh copies the caller may extend.
 */
#include "GameAssetNames.h"

namespace packtest {

namespace {
// Both ends are included and the numbers are not padded: "MeterMax_", 0, 2 appends MeterMax_0.png,
// MeterMax_1.png and MeterMax_2.png. When last is below first, nothing is appended and no error is
// raised.
void range(std::vector<std::string>& out, const std::string& prefix, int first, int last) {
    for (int i = first; i <= last; ++i) out.push_back(prefix + std::to_string(i) + ".png");
}
}  // namespace

// Needs a positive boss count. With the -1 that bossCount() gives for a missing table, both boss
// ranges below come out empty and their pictures would silently go unchecked, so the caller has to
// test the count first.
std::vector<std::string> pictureNames(int bossCount) {
    std::vector<std::string> n = {"Splash_ja.png",
                                  "Splash_en.png",
                                  "Banner.png",
                                  "Banner_En.png",
                                  "Banner_Android.png",
                                  "Background_Menu.png",
                                  "AlertView.png",
                                  "AlertViewBtn.png",
                                  "Box_AchievementBtn.png",
                                  "Box_CloseBtn.png",
                                  "Box_EditBox.png",
                                  "Box_GameStateBox.png",
                                  "Box_InputBox.png",
                                  "Box_MagicBtnBox_Not_Ready.png",
                                  "Box_MainMenu.png",
                                  "Box_MenuBtn.png",
                                  "Box_MenuCloseBtn.png",
                                  "Box_MessageBtn.png",
                                  "Box_SettingBox.png",
                                  "Box_ShopBox.png",
                                  "Box_ShopBtn.png",
                                  "Box_ShopClose.png",
                                  "Icon_Achievement.png",
                                  "Icon_Arrow.png",
                                  "Icon_Badge.png",
                                  "Icon_Gamecenter.png",
                                  "Icon_Heart_0.png",
                                  "Icon_Heart_1.png",
                                  "Icon_Jewel.png",
                                  "Icon_JewelBtn.png",
                                  "Icon_MainMenu_Boss.png",
                                  "Icon_MainMenu_Equipment.png",
                                  "Icon_MainMenu_Menu.png",
                                  "Icon_Map.png",
                                  "Icon_Menu_PictuerBook.png",
                                  "Icon_Other.png",
                                  "Icon_Sound_Off.png",
                                  "Icon_Sound_On.png",
                                  "Icon_Star_0.png",
                                  "Icon_Star_1.png",
                                  "Icon_Treasure.png",
                                  "Icon_Twitter.png",
                                  "Monster.png",
                                  "magicCircle.png"};
    // Backgrounds start at 0 and bosses at 1, so there is one more background than bosses: a count
    // of 3 gives Background_0 to Background_3, but Boss_1 to Boss_3.
    range(n, "Background_", 0, bossCount);
    range(n, "Boss_", 1, bossCount);
    // Twenty icons, 0 to 19. The icon edge test in pack_completeness_test.cpp loops over the same
    // ids with its own bound, so a change here has to be made there too.
    range(n, "EffectBtnImage_", 0, 19);
    range(n, "MeterMax_", 0, 2);
    range(n, "MeterFrame_", 0, 2);
    range(n, "TreasureBox_", 0, 3);
    range(n, "PreTutorialImg_", 0, 4);
    return n;
}

// The number in each entry is a count, not the last index: {"sword", 9, false} stands for the
// frames sword_0.png to sword_8.png. The flag selects how a frame is tested for content: by alpha
// when true, by brightness on black when false. The table is a function-local static, so the
// returned reference stays valid after the call.
const std::vector<EffectSheet>& effectCatalogue() {
    static const std::vector<EffectSheet> c = {
        {"magicCircle", 11, false}, {"DarkChara", 4, true},     {"darkMagicCircle", 11, true},
        {"darkmokusei", 7, true},   {"darkthunder", 8, true},   {"PurpleLight", 7, false},
        {"SlashFire", 27, false},   {"fenix", 17, false},       {"sword", 9, false},
        {"ice", 30, false},         {"Fire_0", 10, false},      {"Fire_1", 10, false},
        {"Fire_2", 8, false},       {"Blast_0", 8, false},      {"Blast_1", 7, false},
        {"Blast_2", 10, false},     {"Ice_0", 8, false},        {"Ice_1", 8, false},
        {"Ice_2", 8, false},        {"Water_0", 8, false},      {"Water_1", 15, false},
        {"Water_2", 7, false},      {"Wind_0", 8, false},       {"Wind_1", 8, false},
        {"Wind_2", 15, false},      {"Dark_0", 10, false},      {"Dark_1", 8, false},
        {"Dark_2", 10, false},      {"Lightning_0", 8, false},  {"Lightning_1", 7, false},
        {"Lightning_2", 15, false}, {"Effect_Arm_1", 9, false}, {"Effect_Arm_2", 5, false},
        {"Effect_Arm_3", 7, false}, {"Effect_Arm_4", 8, false}, {"Effect_Arm_5", 9, false},
        {"Effect_Arm_6", 9, false}, {"Effect_Arm_7", 5, false}, {"Effect_Arm_8", 5, false},
        {"thunder", 8, false},      {"light", 10, false},       {"mokusei", 7, false},
        {"lightSmall", 10, false},
    };
    return c;
}

// Numbering starts at 1 here, unlike the effect frames. The sheet must hold exactly these thirty
// names, since the comparison also fails on an extra Monster_0.png or Monster_31.png.
std::vector<std::string> monsterFrames() {
    std::vector<std::string> n;
    range(n, "Monster_", 1, 30);
    return n;
}

// Three poses times four directions give twelve names, from Player_0_0.png to Player_2_3.png, with
// the pose first.
std::vector<std::string> playerFrames() {
    std::vector<std::string> n;
    for (int pose = 0; pose <= 2; ++pose)
        for (int dir = 0; dir <= 3; ++dir)
            n.push_back("Player_" + std::to_string(pose) + "_" + std::to_string(dir) + ".png");
    return n;
}

// Ice_0.wav and Effect_Ice_0.wav are separate files and both are required; the prefix is part of
// the name. The 15 fixed names, 18 from the element loop and 5 for Dark make 38 in all.
std::vector<std::string> soundNames() {
    std::vector<std::string> n = {"System_AdventMonster.wav",
                                  "System_Alert.wav",
                                  "System_BattleStart.wav",
                                  "System_BtnPush.wav",
                                  "System_Cancel.wav",
                                  "System_Event.wav",
                                  "System_ItemGet.wav",
                                  "System_LevelUp.wav",
                                  "System_Ping.wav",
                                  "Effect_Fenix_0.wav",
                                  "Effect_Slash_0.wav",
                                  "Ice_0.wav",
                                  "Ice_2.wav",
                                  "Blast_1.wav",
                                  "Dark_2.wav"};
    for (const char* element : {"Blast", "Fire", "Ice", "Lightning", "Water", "Wind"})
        for (int i = 0; i <= 2; ++i)
            n.push_back(std::string("Effect_") + element + "_" + std::to_string(i) + ".wav");
    // Dark runs from 0 to 4 while the six elements above stop at 2, so it cannot join their loop.
    for (int i = 0; i <= 4; ++i) n.push_back("Effect_Dark_" + std::to_string(i) + ".wav");
    return n;
}

std::vector<std::string> musicNames() {
    return {"BGM_0.mp3", "BGM_1.mp3", "BGM_2.mp3", "BGM_Clear.mp3", "BGM_Lose.mp3"};
}

// Order matters, because findAsset stops at the first folder that has the name. Folders are not
// searched recursively, which is why HD and its subfolders each need an entry of their own.
const std::vector<std::string>& searchPaths() {
    static const std::vector<std::string> p = {"HD",      "HD/Data",  "HD/Effect",
                                               "HD/Font", "HD/Image", "HD/Sound"};
    return p;
}

}  // namespace packtest
