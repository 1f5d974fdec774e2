// The player-state keys a script may read and set: every key of the player
// state's table (PlayerStateTable.h), by its name ("Exp", "BossClear", ...),
// with its type: whole numbers, or big numbers (canonical non-negative
// decimal text).
#pragma once

#include <string>
#include <vector>

namespace desktop::script {

struct PlayerStateKey {
    const char* name;
    bool bigNumber;
};

const std::vector<PlayerStateKey>& playerStateKeys();
const PlayerStateKey* findPlayerStateKey(const std::string& name);
// Empty when `value` is of the key's type, else why not.
std::string checkPlayerStateValue(const PlayerStateKey& key, const std::string& value);
// Reads and writes the running game's player state.
std::string readPlayerState(const PlayerStateKey& key);
void writePlayerState(const PlayerStateKey& key, const std::string& value);

}  // namespace desktop::script
