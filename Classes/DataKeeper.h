// The player state: twenty named values and the monster rows, in memory.
//
// The values live in three key/value tables ("PlayerParameter",
// "SystemParameter", "BigParameter"), listed with their defaults in
// PlayerStateTable.h. `fetch()` loads all of them; a key with no row is
// created with its default. Changes stay in memory until `save()`, which
// writes every key in one transaction: either every value reaches the file
// or none does.
//
// The monster master rows and the player's monster rows (ascending id) are
// read once by `fetch()` and kept; change a player row through its setters and
// pass it to `setMonsterData`, which writes it at once (when that fails, the
// next `save()` writes every monster row with the values). With the shipped data
// the ids run from 1 without gaps (row n at index n - 1), but a kind the
// import refused leaves a gap, so look rows up by id with getMonsterMaster /
// getMonsterData.
//
// Besides the twenty values a takeover carries, the state keeps three of this
// device only (in "SystemParameter"): "LastSeenTime", the latest time the
// game has seen, and "ServerTimeOffset" with "ServerTimeSeen", the server's
// clock from its latest answer (TrustedClock). Time away is counted from the
// later of AppBGTime and the mark (GameCalculator). An older file without
// these rows reads 0 and gets them on the first read.
//
// It also keeps "InvitationEntry" (in "SystemParameter"): whether this device
// sent an invitation id (kInvitationEntrySent) and whether its reward was
// paid (kInvitationEntryPaid). The server answers a repeated entry again, so a
// repeat is paid only when the mark already said sent before it went (a
// retry after a lost answer); the mark and the jewels reach the file in one
// save.
//
// Times are whole seconds since the Unix epoch, cut to 32 bits.
#pragma once

#include <string>

#include "records/KeyValueParameters.h"
#include "records/MonsterTables.h"

class DataKeeper {
  public:
    // Creates the instance and fetches on the first call.
    static DataKeeper* getInstance();

    // Loads every value and both monster lists from the database.
    void fetch();
    // Writes every value; false (and the file unchanged) on failure.
    bool save();
    // A save() inside a larger transaction reached the file with it.
    void noteSaveCommitted() { monsterRowsPending_ = false; }

    long long getPPValue(const std::string& name);
    bool setPPValue(const std::string& name, long long value);
    long long getSPValue(const std::string& name);
    bool setSPValue(const std::string& name, long long value);
    std::string getBPValue(const std::string& name);
    bool setBPValue(const std::string& name, const std::string& value);

    long long getJewel() const { return jewel_; }
    void setJewel(long long v) { jewel_ = v; }
    long long getLevel() const { return level_; }
    void setLevel(long long v) { level_ = v; }
    long long getMagic() const { return magic_; }
    void setMagic(long long v) { magic_ = v; }
    long long getMagicUnlock() const { return magicUnlock_; }
    void setMagicUnlock(long long v) { magicUnlock_ = v; }
    long long getLevelTweet() const { return levelTweet_; }
    void setLevelTweet(long long v) { levelTweet_ = v; }
    long long getMovieTweet() const { return movieTweet_; }
    void setMovieTweet(long long v) { movieTweet_ = v; }
    long long getBossClear() const { return bossClear_; }
    void setBossClear(long long v) { bossClear_ = v; }
    long long getHeart() const { return heart_; }
    void setHeart(long long v) { heart_ = v; }
    long getRecoverTime() const { return recoverTime_; }
    void setRecoverTime(long v) { recoverTime_ = v; }
    long long getSound() const { return sound_; }
    void setSound(long long v) { sound_ = v; }
    long getAppBGTime() const { return appBGTime_; }
    void setAppBGTime(long v) { appBGTime_ = v; }
    long long getTutorial() const { return tutorial_; }
    void setTutorial(long long v) { tutorial_ = v; }
    long long getReview() const { return review_; }
    void setReview(long long v) { review_ = v; }
    long long getReviewVersion() const { return reviewVersion_; }
    void setReviewVersion(long long v) { reviewVersion_ = v; }
    long long getEffect() const { return effect_; }
    void setEffect(long long v) { effect_ = v; }
    long getLastLogInTime() const { return lastLogInTime_; }
    void setLastLogInTime(long v) { lastLogInTime_ = v; }
    long getLastSeenTime() const { return lastSeenTime_; }
    void setLastSeenTime(long v) { lastSeenTime_ = v; }
    // The mark moves forward to `now`; returns the mark. Only the entry's
    // rebase (GameCalculator) sets it back.
    long noteTimeSeen(long now);
    // Server time minus device time, from the latest server answer.
    long long getServerTimeOffset() const { return serverTimeOffset_; }
    void setServerTimeOffset(long long v) { serverTimeOffset_ = v; }
    // The server time that answer carried; 0 before any.
    long getServerTimeSeen() const { return serverTimeSeen_; }
    void setServerTimeSeen(long v) { serverTimeSeen_ = v; }
    static constexpr long long kInvitationEntryNone = 0, kInvitationEntrySent = 1,
                               kInvitationEntryPaid = 2;
    long long getInvitationEntry() const { return invitationEntry_; }
    void setInvitationEntry(long long v) { invitationEntry_ = v; }
    const std::string& getExp() const { return exp_; }
    void setExp(std::string v) { exp_ = std::move(v); }
    std::string getTotalEarn() const { return totalEarn_; }
    void setTotalEarn(std::string v) { totalEarn_ = std::move(v); }
    std::string getTotalExp() const { return totalExp_; }
    void setTotalExp(std::string v) { totalExp_ = std::move(v); }
    std::string getFieldEarn() const { return fieldEarn_; }
    void setFieldEarn(std::string v) { fieldEarn_ = std::move(v); }

    const MonsterMasterManager::Rows& getMonsterMasters() const { return monsterMasters_; }
    void setMonsterMasters(MonsterMasterManager::Rows rows) { monsterMasters_ = std::move(rows); }
    const MonsterDataManager::Rows& getMonsterDatas() const { return monsterDatas_; }
    void setMonsterDatas(MonsterDataManager::Rows rows) { monsterDatas_ = std::move(rows); }

    // Null when no row has that id.
    MonsterMaster* getMonsterMaster(int id) const;
    MonsterData* getMonsterData(int id) const;
    // Writes the row at once; false when it could not be written.
    bool setMonsterData(MonsterData* row);

  private:
    DataKeeper();  // every key at its default

    long long jewel_ = 0, level_ = 0, magic_ = 0, magicUnlock_ = 0, levelTweet_ = 0,
              movieTweet_ = 0, bossClear_ = 0, heart_ = 0;
    long recoverTime_ = 0;
    long long sound_ = 0;
    long appBGTime_ = 0;
    long long tutorial_ = 0, review_ = 0, reviewVersion_ = 0, effect_ = 0;
    long lastLogInTime_ = 0;
    long lastSeenTime_ = 0;
    long long serverTimeOffset_ = 0;
    long serverTimeSeen_ = 0;
    long long invitationEntry_ = kInvitationEntryNone;
    std::string exp_, totalEarn_, totalExp_, fieldEarn_;
    MonsterMasterManager::Rows monsterMasters_;
    MonsterDataManager::Rows monsterDatas_;
    bool monsterRowsPending_ = false;  // a monster row write failed since the last save
};
