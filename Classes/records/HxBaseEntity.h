// One row of a table: a dictionary from column name to stored text.
//
// Column "id" holds the row id as plain decimal text. Every other column holds
// cipher text: the typed accessors of the entity classes encrypt a value's
// plain text with the value key on the way in and decrypt it on the way out,
// so the database only ever sees ids and cipher text. Because the encryption
// is deterministic, a probe row set through the same setters holds the same
// cipher text as the stored rows, which is how rows are looked up.
//
// Each column's plain text is kept beside its cipher text once it has been
// decrypted or set, so a row kept in memory is decrypted once per value, not
// on every read.
//
// A value that does not decrypt (a tampered file, or one written under another
// key) reads as "" (0 through the integer accessors) and is logged once; it
// never stops the game.
#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

class HxBaseEntity : public engine::Ref {
  public:
    static HxBaseEntity* create() { return engine::createAutoreleased<HxBaseEntity>(); }
    virtual bool init() { return true; }
    // "name = value :" for every column; for debugging only.
    virtual std::string toString() const;

    // Decimal value of "id"; 0 when absent or not a number.
    int getId() const;
    void setId(int id);

    // Raw access to the stored text, as the record store reads and writes it.
    bool hasColumn(const std::string& column) const { return columns_.count(column) != 0; }
    // "" when the column is absent.
    const std::string& getStored(const std::string& column) const;
    void setStored(const std::string& column, std::string stored);
    const std::map<std::string, std::string>& getColumns() const { return columns_; }

    // The entity accessor rule: plain text through the value cipher.
    void setText(const std::string& column, const std::string& plain);
    // Valid until the column is set again.
    const std::string& getText(const std::string& column) const;
    void setInt(const std::string& column, int value);
    void setLongLong(const std::string& column, long long value);
    // The leading decimal number of the plain text; 0 when there is none.
    int getInt(const std::string& column) const;
    long long getLongLong(const std::string& column) const;

  private:
    std::map<std::string, std::string> columns_;
    // Plain text by column, filled on the first read or by a setter.
    mutable std::map<std::string, std::string> plain_;
};
