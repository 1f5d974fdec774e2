// The whole of the player's progress as one JSON text, for a data takeover.
//
// playerDataToJsonStr writes the player state, the monster rows and the
// achievement records compactly (keys in byte order, numbers as exact
// decimal integers, "5" not "5.0"). playerDataLoadWithJson replaces the
// local progress with such a document: it first checks that every section
// and value is there and of the right kind, then writes everything in one
// transaction and reloads the player state, so a damaged document changes
// nothing and a crash leaves the old or the new progress, never a mixture.
#pragma once

#include <string>

class HxJSON;

class GameDataConverter {
  public:
    static std::string playerDataToJsonStr();
    // False (and nothing changed) when `data` is not a complete save.
    static bool playerDataLoadWithJson(HxJSON* data);
};
