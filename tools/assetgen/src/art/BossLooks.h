// How each boss looks and where it is fought, after the boss titles of the
// game data (boss 1 "Pond Bully" is a slime by a pond, boss 6 "Ash Stomper"
// a golem on a volcano, ...). Bosses past the table repeat it, darker.
#pragma once

#include <cstdint>

namespace assetgen::art {

// Battle grounds.
enum Biome { kDuskMeadow, kCave, kVolcano, kGlacier, kNightForest, kDesert, kCastle, kBiomeCount };

struct BossLook {
    int plan;  // body plan of drawCreature
    uint32_t body, belly, accent;
    Biome biome;
};

inline const BossLook& bossLook(int boss) {
    static const BossLook kLooks[20] = {
        {0, 0x4aa0a0, 0xb0f0e0, 0x2a6a40, kDuskMeadow},   // Pond Bully
        {5, 0x6a7a30, 0xc0d080, 0x4a2a10, kNightForest},  // Bramble Charger
        {7, 0x4a6a40, 0x90b070, 0xa0e060, kNightForest},  // Swamp Guardian
        {6, 0x302838, 0x6a4a7a, 0xb266d9, kCastle},       // Feathered Curse
        {5, 0xe0f0ff, 0xffffff, 0x60a0e0, kGlacier},      // Howl of Winter
        {7, 0x605858, 0xa08070, 0xff6020, kVolcano},      // Ash Stomper
        {6, 0x3050c0, 0xf7c531, 0xffffff, kDesert},       // Sky Tyrant
        {9, 0x3a8a40, 0xd0e080, 0xd94a4a, kCave},         // Many-Headed Menace
        {7, 0x807060, 0xb0a090, 0xff4060, kCave},         // Mountain Heart
        {8, 0x202030, 0x6060a0, 0xc0c0ff, kNightForest},  // Blade of Night
        {9, 0xd04020, 0xf0c040, 0xffd040, kVolcano},      // Burning Coil
        {4, 0x8090a0, 0xd0d8e0, 0xd94a4a, kDesert},       // Steel Reaper
        {3, 0xb0f0c0, 0xffffff, 0x40a060, kCastle},       // Laughing Specter
        {0, 0x1a4aa0, 0x60c0ff, 0xffffff, kGlacier},      // Ocean Wrath
        {1, 0xf0c020, 0xfff0a0, 0x3050c0, kNightForest},  // Lightning Wings
        {3, 0xe8e0d0, 0xffffff, 0x604030, kCave},         // Restless Bones
        {7, 0x80d0f0, 0xe0f8ff, 0x3fd0e0, kGlacier},      // Glass Throne
        {3, 0x101018, 0x402050, 0xff3060, kCastle},       // Eye of Nothing
        {2, 0x6b4a2a, 0xe0c090, 0x37946e, kNightForest},  // Forest Ancient
        {9, 0x3a0a3a, 0xd04080, 0xf7c531, kCastle},       // Lord of the Moor
    };
    return kLooks[(boss > 0 ? boss - 1 : 0) % 20];
}

}  // namespace assetgen::art
