// The monster kinds ("MonsterMaster", imported from CSV) and the player's
// progress on each kind ("MonsterData", same ids).
#pragma once

#include <string>

#include "records/HxTableManager.h"

class MonsterMaster : public HxBaseEntity {
  public:
    static MonsterMaster* create() { return engine::createAutoreleased<MonsterMaster>(); }
    // English name.
    void setName(const std::string& name) { setText("name", name); }
    std::string getName() const { return getText("name"); }
    void setJaName(const std::string& name) { setText("jaName", name); }
    std::string getJaName() const { return getText("jaName"); }
    // Big number: the value of one monster, added to TotalEarn per purchase.
    void setEarn(const std::string& earn) { setText("earn", earn); }
    std::string getEarn() const { return getText("earn"); }
    // Big number: the base purchase price.
    void setPrice(const std::string& price) { setText("price", price); }
    const std::string& getPrice() const { return getText("price"); }
    // How many of the kind fuse into one of the next kind.
    void setCarry(int carry) { setInt("carry", carry); }
    int getCarry() const { return getInt("carry"); }
};

class MonsterData : public HxBaseEntity {
  public:
    static MonsterData* create() { return engine::createAutoreleased<MonsterData>(); }
    // Purchases of the kind; 0 = not obtained.
    void setLevel(int level) { setInt("level", level); }
    int getLevel() const { return getInt("level"); }
    // 1 until the kind is first bought or seen on the field.
    void setHidden(int hidden) { setInt("hidden", hidden); }
    int getHidden() const { return getInt("hidden"); }
};

class MonsterMasterManager : public HxTableManager<MonsterMaster> {
  public:
    static const HxTableDefinition& definition();
    static MonsterMasterManager* create() {
        return engine::createAutoreleased<MonsterMasterManager>();
    }
    MonsterMasterManager() : HxTableManager(definition()) {}
};

class MonsterDataManager : public HxTableManager<MonsterData> {
  public:
    static const HxTableDefinition& definition();
    static MonsterDataManager* create() { return engine::createAutoreleased<MonsterDataManager>(); }
    MonsterDataManager() : HxTableManager(definition()) {}
};
