#include "records/HxBaseEntity.h"

#include <cstdlib>
#include <set>

#include "engine/base/Log.h"
#include "records/HxValueCipher.h"

namespace {
const std::string kIdColumn = "id";
// getStored returns a reference, so an absent column needs a string that outlives the call; a
// temporary would dangle.
const std::string kEmpty;

// A stored value that fails to decrypt is logged once (per column and
// stored text), so a damaged file does not flood the log on every read.
void logUndecryptable(const std::string& column, const std::string& stored) {
    static std::set<std::string> logged;
    // insert reports true only the first time a key is added, and the newline separates the column
    // name from the stored text.
    if (logged.insert(column + '\n' + stored).second) {
        engine::log("stored value of column %s does not decrypt; it reads as zero", column.c_str());
    }
}
}  // namespace

std::string HxBaseEntity::toString() const {
    std::string text;
    for (const auto& [name, value] : columns_)
        text.append(" ").append(name).append(" = ").append(value).append(" :");
    return text;
}

int HxBaseEntity::getId() const {
    return std::atoi(getStored(kIdColumn).c_str());
}

void HxBaseEntity::setId(int id) {
    columns_[kIdColumn] = std::to_string(id);
}

const std::string& HxBaseEntity::getStored(const std::string& column) const {
    auto it = columns_.find(column);
    return it == columns_.end() ? kEmpty : it->second;
}

void HxBaseEntity::setStored(const std::string& column, std::string stored) {
    columns_[column] = std::move(stored);
    plain_.erase(column);
}

void HxBaseEntity::setText(const std::string& column, const std::string& plain) {
    std::string& stored = columns_[column];
    stored = HxValueCipher::encrypt(plain);
    // A failed encryption stores "", which reads back as "".
    plain_[column] = stored.empty() ? std::string() : plain;
}

const std::string& HxBaseEntity::getText(const std::string& column) const {
    auto known = plain_.find(column);
    if (known != plain_.end()) return known->second;
    auto plain = HxValueCipher::decrypt(getStored(column));
    if (!plain) {
        logUndecryptable(column, getStored(column));
        plain = std::string();
    }
    return plain_.emplace(column, std::move(*plain)).first->second;
}

void HxBaseEntity::setInt(const std::string& column, int value) {
    setText(column, std::to_string(value));
}

void HxBaseEntity::setLongLong(const std::string& column, long long value) {
    setText(column, std::to_string(value));
}

int HxBaseEntity::getInt(const std::string& column) const {
    return std::atoi(getText(column).c_str());
}

long long HxBaseEntity::getLongLong(const std::string& column) const {
    return std::atoll(getText(column).c_str());
}
