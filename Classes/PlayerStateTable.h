// The player state's named values, listed once. Each row says which table
// holds the value, its default, whether it is a time cut to 32 bits, whether
// a data takeover carries it, and how the in-memory state reads and sets it.
// The state's defaults, fetch and save, the save-data document and the
// desktop scripts all walk this list, so a value added here reaches all of
// them; one the takeover must leave out says so in its row.
#pragma once

#include <string>
#include <vector>

class DataKeeper;

// "PlayerParameter" and "SystemParameter" hold whole numbers, "BigParameter"
// big numbers as decimal text.
enum class StateTable { Player, System, Big };
inline constexpr StateTable kStateTables[] = {StateTable::Player, StateTable::System,
                                              StateTable::Big};
const char* stateTableName(StateTable table);

enum class Width { Full, Cut32 };
enum class Takeover { Carried, LocalOnly };

struct PlayerStateEntry {
    const char* name;
    StateTable table;
    long long fallback;  // a big number's default is this in decimal
    Width width;
    Takeover takeover;
    // Whole numbers use the first pair, big numbers the second.
    long long (*getWhole)(const DataKeeper&);
    void (*setWholeAsIs)(DataKeeper&, long long);
    std::string (*getBig)(const DataKeeper&);
    void (*setBig)(DataKeeper&, std::string);

    bool isBig() const { return table == StateTable::Big; }
    bool carried() const { return takeover == Takeover::Carried; }
    // Stores `value`, cut to 32 bits when the key is a time.
    void setWhole(DataKeeper& keeper, long long value) const;
    void setDefault(DataKeeper& keeper) const;
};

// In the order the values are written.
const std::vector<PlayerStateEntry>& playerStateTable();
// Null when no key has that name.
const PlayerStateEntry* findPlayerStateEntry(const std::string& name);
