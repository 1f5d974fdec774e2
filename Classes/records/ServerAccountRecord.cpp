#include "records/ServerAccountRecord.h"

#include "engine/base/Log.h"
#include "framework/HxServerAccount.h"
#include "records/HxTransaction.h"
#include "records/KeyValueParameters.h"

namespace {
constexpr const char* kUserIdKey = "USERID";
constexpr const char* kTokenKey = "TOKEN";

SystemParameterManager::Row recordNamed(SystemParameterManager& manager, const char* name) {
    engine::RefPtr<SystemParameter> probe(SystemParameter::create());
    probe->setName(name);
    return manager.selectLastWithEntity(probe.get());
}

std::string recorded(const char* name) {
    auto row = recordNamed(*SystemParameterManager::create(), name);
    return row ? row->getTextValue() : "";
}

bool record(SystemParameterManager& manager, const char* name, const std::string& value) {
    auto row = recordNamed(manager, name);
    if (!row) {
        row = SystemParameter::create();
        row->setName(name);
    }
    row->setTextValue(value);
    return static_cast<bool>(manager.save(row.get()));
}

void storeRecords(const std::string& userId, const std::string& token) {
    HxTransaction transaction(kGameDatabaseFile);
    SystemParameterManager* manager = SystemParameterManager::create();
    if (!record(*manager, kUserIdKey, userId) || !record(*manager, kTokenKey, token))
        transaction.fail();
    if (!transaction.commit())
        engine::log("the server account could not be kept in the saved data");
}
}  // namespace

void ServerAccountRecord::store(const std::string& userId, const std::string& token) {
    HxServerAccount::store(userId, token);
    storeRecords(userId, token);
}

void ServerAccountRecord::keepWithRecords() {
    const std::string userId = HxServerAccount::getUserId();
    const std::string token = HxServerAccount::getToken();
    const std::string recordedId = recorded(kUserIdKey);
    const std::string recordedToken = recorded(kTokenKey);
    const bool sameAccount = !userId.empty() && userId == recordedId;
    if ((userId.empty() && !recordedId.empty()) ||
        (sameAccount && token.empty() && !recordedToken.empty())) {
        engine::log(
            "the server account %s was missing from the settings; taken from the saved data",
            recordedId.c_str());
        HxServerAccount::store(recordedId, recordedToken);
    } else if (!userId.empty() && (!sameAccount || token != recordedToken)) {
        storeRecords(userId, token);
    }
}
