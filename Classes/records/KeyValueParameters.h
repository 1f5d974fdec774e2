// The three key/value tables behind the player state: one row per named
// value. "PlayerParameter" and "SystemParameter" hold integers,
// "BigParameter" holds big numbers as decimal text. "SystemParameter" also
// keeps the server account's two texts, which no takeover carries.
#pragma once

#include <string>

#include "records/HxTableManager.h"

// Gives each key/value table an entity class and a manager class. The entities store name and
// value as cipher text, and each manager hands its static definition to HxTableManager, which
// creates the table and returns rows of the entity type. To look up a value, set only the name on
// a new entity and pass it to selectLastWithEntity.
class PlayerPrameter : public HxBaseEntity {
  public:
    // Each entity class needs its own create: HxTableManager::newRow calls it, and the inherited
    // one would make plain HxBaseEntity objects that are then cast to the wrong type.
    static PlayerPrameter* create() { return engine::createAutoreleased<PlayerPrameter>(); }
    void setName(const std::string& name) { setText("name", name); }
    std::string getName() const { return getText("name"); }
    void setValue(long long value) { setLongLong("value", value); }
    long long getValue() const { return getLongLong("value"); }
};

class SystemParameter : public HxBaseEntity {
  public:
    static SystemParameter* create() { return engine::createAutoreleased<SystemParameter>(); }
    void setName(const std::string& name) { setText("name", name); }
    std::string getName() const { return getText("name"); }
    void setValue(long long value) { setLongLong("value", value); }
    long long getValue() const { return getLongLong("value"); }
    // A few rows hold text instead (the server account, HxServerAccount).
    void setTextValue(const std::string& value) { setText("value", value); }
    std::string getTextValue() const { return getText("value"); }
};

class BigParameter : public HxBaseEntity {
  public:
    static BigParameter* create() { return engine::createAutoreleased<BigParameter>(); }
    void setName(const std::string& name) { setText("name", name); }
    std::string getName() const { return getText("name"); }
    // The text is stored as given, without a check that it is a number.
    void setValue(const std::string& value) { setText("value", value); }
    std::string getValue() const { return getText("value"); }
};

class PlayerParameterManager : public HxTableManager<PlayerPrameter> {
  public:
    static const HxTableDefinition& definition();
    static PlayerParameterManager* create() {
        return engine::createAutoreleased<PlayerParameterManager>();
    }
    PlayerParameterManager() : HxTableManager(definition()) {}
};

class SystemParameterManager : public HxTableManager<SystemParameter> {
  public:
    static const HxTableDefinition& definition();
    static SystemParameterManager* create() {
        return engine::createAutoreleased<SystemParameterManager>();
    }
    SystemParameterManager() : HxTableManager(definition()) {}
};

class BigParameterManager : public HxTableManager<BigParameter> {
  public:
    static const HxTableDefinition& definition();
    static BigParameterManager* create() {
        return engine::createAutoreleased<BigParameterManager>();
    }
    BigParameterManager() : HxTableManager(definition()) {}
};
