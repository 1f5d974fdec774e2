// Asset names and rule numbers that several screens share, named once.
#pragma once

// Every button plays the button sound; purchases and rewards that went
// through play the alert sound, refused purchases the cancel sound.
inline constexpr const char* kButtonSound = "System_BtnPush.wav";
inline constexpr const char* kAlertSound = "System_Alert.wav";
inline constexpr const char* kCancelSound = "System_Cancel.wav";

// The bitmap font of every label.
inline constexpr const char* kMainFont = "LevelUp.fnt";
// The same face, smaller: for a text that does not fit its box even shrunk.
inline constexpr const char* kSmallFont = "LevelUp_Small.fnt";

// What one group of the top kind gives the big monster, in earns of that
// kind, whatever its carry: a fusion gives one group, an advent one per
// carry's worth of its budget.
inline constexpr int kBigMonsterGroupEarns = 5;
