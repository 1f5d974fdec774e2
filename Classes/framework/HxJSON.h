// A read-only JSON document for server answers and restored save data.
//
// Lookups never fail loudly: a lookup that does not fit the document's shape
// logs "type mismatch %s" (the key) or "type mismatch %d" (the index) and
// returns a fixed default. Text that does not parse still gives a document
// holding whatever was read before the fault. Integers without fraction or
// exponent are 64-bit; other numbers are doubles.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

namespace engine {
class HttpResponse;
}

class HxJSON : public engine::Ref {
  public:
    static HxJSON* createWithChar(const char* text);
    static HxJSON* createWithResponse(engine::HttpResponse* response);
    static HxJSON* createWithValue(const picojson::value& value);
    // The body of a succeeded answer when it is exactly one JSON object
    // (spaces around it allowed); otherwise null, with one log line naming
    // the address. A proxy's page, an empty or cut-off body are not answers.
    static HxJSON* createObjectWithResponse(engine::HttpResponse* response);

    // Object members; defaults: false, 0, 0, 0.0, "" and null.
    bool getBool(const char* key) const;
    // Numbers truncated toward zero, clamped to the 32-bit range.
    int getInt(const char* key) const;
    // Integer members only: 12.0 does not fit.
    std::int64_t getLongLong(const char* key) const;
    double getDouble(const char* key) const;
    // Strings only: numbers are not turned into text.
    std::string getString(const char* key) const;
    // A copy of the member, of any kind; an absent key gives a null document.
    HxJSON* getJSON(const char* key) const;

    // A copy of element i of an array, 0 <= i < getSize().
    HxJSON* getJSONAtIndex(int index) const;
    // Elements of an array, members of an object, else 0.
    unsigned int getSize() const;

    const picojson::value& getValue() const { return value_; }

    bool init(const picojson::value& value);
    bool init(const char* begin, const char* end);

  private:
    // The member `key`, or null when the document is not an object.
    const picojson::value* member(const char* key) const;
    picojson::value value_;
};
