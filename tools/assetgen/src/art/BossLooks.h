// How each boss looks and where it is fought, after the boss names and titles
// of the game data (boss 1 "Grumpy Toad", the "Pond Bully", is a slime by a
// pond, boss 2 "Thorn Boar" a spiny beast on its four feet, boss 6 "Ash
// Stomper" a golem on a volcano, ...). Bosses past the table repeat it, darker.
#pragma once

#include <cstdint>

#include "Creature.h"

namespace assetgen::art {

// Battle grounds.
enum Biome { kDuskMeadow, kCave, kVolcano, kGlacier, kNightForest, kDesert, kCastle, kBiomeCount };

struct BossLook {
    BodyPlan plan;
    uint32_t body, belly, accent;
    Biome biome;
    int tier = 2;  // winged with glowing eyes; 1 for a boss its name leaves on the ground
};

inline const BossLook& bossLook(int boss) {
    static const BossLook kLooks[20] = {
        {BodyPlan::kSlime, 0x4aa0a0, 0xb0f0e0, 0x2a6a40, kDuskMeadow},      // Pond Bully
        {BodyPlan::kBeast, 0x6a7a30, 0xc0d080, 0x4a2a10, kNightForest, 1},  // Bramble Charger
        {BodyPlan::kGolem, 0x4a6a40, 0x90b070, 0xa0e060, kNightForest},     // Swamp Guardian
        {BodyPlan::kBird, 0x302838, 0x6a4a7a, 0xb266d9, kCastle},           // Feathered Curse
        {BodyPlan::kBeast, 0xe0f0ff, 0xffffff, 0x60a0e0, kGlacier, 1},      // Howl of Winter
        {BodyPlan::kGolem, 0x605858, 0xa08070, 0xff6020, kVolcano},         // Ash Stomper
        {BodyPlan::kBird, 0x3050c0, 0xf7c531, 0xffffff, kDesert},           // Sky Tyrant
        {BodyPlan::kDragon, 0x3a8a40, 0xd0e080, 0xd94a4a, kCave},           // Many-Headed Menace
        {BodyPlan::kGolem, 0x807060, 0xb0a090, 0xff4060, kCave},            // Mountain Heart
        {BodyPlan::kImp, 0x202030, 0x6060a0, 0xc0c0ff, kNightForest},       // Blade of Night
        {BodyPlan::kDragon, 0xd04020, 0xf0c040, 0xffd040, kVolcano},        // Burning Coil
        {BodyPlan::kBeetle, 0x8090a0, 0xd0d8e0, 0xd94a4a, kDesert},         // Steel Reaper
        {BodyPlan::kGhost, 0xb0f0c0, 0xffffff, 0x40a060, kCastle},          // Laughing Specter
        {BodyPlan::kDragon, 0x1a4aa0, 0x60c0ff, 0xffffff, kGlacier},        // Ocean Wrath
        {BodyPlan::kBat, 0xf0c020, 0xfff0a0, 0x3050c0, kNightForest},       // Lightning Wings
        {BodyPlan::kDragon, 0xe8e0d0, 0xffffff, 0x604030, kCave},           // Restless Bones
        {BodyPlan::kGolem, 0x80d0f0, 0xe0f8ff, 0x3fd0e0, kGlacier},         // Glass Throne
        {BodyPlan::kGhost, 0x101018, 0x402050, 0xff3060, kCastle},          // Eye of Nothing
        {BodyPlan::kMushroom, 0x6b4a2a, 0xe0c090, 0x37946e, kNightForest},  // Forest Ancient
        {BodyPlan::kDragon, 0x3a0a3a, 0xd04080, 0xf7c531, kCastle},         // Lord of the Moor
    };
    return kLooks[(boss > 0 ? boss - 1 : 0) % 20];
}

}  // namespace assetgen::art
