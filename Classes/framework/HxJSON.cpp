/*
 * Turns text, a server response or a picojson value into an autoreleased document and answers
 * typed lookups on it. Creation fills value_ through one of the two init overloads, and the
 * lookups then only read it. Named lookups go through member(), check the kind of value found and
 * fall back to a default when it does not fit. Child documents come from createWithValue, so they
 * hold their own copy and do not depend on the parent.
 */
#include "framework/HxJSON.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/HttpClient.h"

namespace {
const picojson::value kNull;

void mismatch(const char* key) {
    engine::log("type mismatch %s", key);
}

// picojson's own double view of an integer rewrites the stored value, which
// would turn later integer lookups into mismatches; read it without touching.
double asDouble(const picojson::value& v) {
    // The integer test must come first, because is<double>() accepts integers too.
    if (v.is<std::int64_t>()) return static_cast<double>(v.get<std::int64_t>());
    return v.get<double>();
}
}  // namespace

HxJSON* HxJSON::createWithChar(const char* text) {
    // A null pointer is read as empty text, since strlen must not be given null.
    const char* begin = text ? text : "";
    return engine::createAutoreleased<HxJSON>(begin, begin + std::strlen(begin));
}

HxJSON* HxJSON::createWithResponse(engine::HttpResponse* response) {
    static const std::string empty;
    // A null response is read like an empty body. The length comes from size(), so a zero byte in
    // the body does not end the text as it would in createWithChar.
    const std::string& body = response ? response->getResponseData() : empty;
    return engine::createAutoreleased<HxJSON>(body.data(), body.data() + body.size());
}

// Stricter than createWithResponse: the body is parsed here first, and a document is made only
// when the whole text was used and its root is an object.
HxJSON* HxJSON::createObjectWithResponse(engine::HttpResponse* response) {
    if (!response || !response->isSucceed()) return nullptr;
    const std::string& body = response->getResponseData();
    picojson::value value;
    std::string error;
    bool whole = false;
    try {
        auto rest = picojson::parse(value, body.begin(), body.end(), &error);
        // parse stops after the first value and returns the position it reached, so the remainder
        // is checked too: {"a":1} followed by a line break passes, {"a":1}x does not.
        whole = error.empty() &&
                std::all_of(rest, body.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    } catch (const std::exception&) {
        whole = false;  // numbers beyond double range
    }
    if (whole && value.is<picojson::object>()) return createWithValue(value);
    const engine::HttpRequest* request = response->getHttpRequest();
    const std::string url = request ? request->getUrl() : "";
    engine::log("answer from %s is not a JSON object (%zu bytes)",
                url.substr(0, url.find('?')).c_str(), body.size());
    return nullptr;
}

HxJSON* HxJSON::createWithValue(const picojson::value& value) {
    return engine::createAutoreleased<HxJSON>(value);
}

bool HxJSON::init(const picojson::value& value) {
    value_ = value;
    return true;
}

bool HxJSON::init(const char* begin, const char* end) {
    // On a fault the value keeps what was built so far; the error is not used.
    std::string ignored;
    try {
        picojson::parse(value_, begin, end, &ignored);
    } catch (const std::exception&) {
        // picojson throws on numbers beyond double range ("1e999").
        value_ = picojson::value();
    }
    return true;
}

// Separates two failures: null means the document is no object, while an absent key gives kNull.
// The typed getters treat both as a mismatch, but getJSON turns only the second into a null
// document. The pointer leads into value_ and is valid only while that is unchanged.
const picojson::value* HxJSON::member(const char* key) const {
    if (!value_.is<picojson::object>()) return nullptr;
    const auto& object = value_.get<picojson::object>();
    auto it = object.find(key ? key : "");
    return it == object.end() ? &kNull : &it->second;
}

bool HxJSON::getBool(const char* key) const {
    const picojson::value* v = member(key);
    if (v && v->is<bool>()) return v->get<bool>();
    mismatch(key);
    return false;
}

int HxJSON::getInt(const char* key) const {
    const picojson::value* v = member(key);
    // True for integers as well as doubles, so 12 and 12.7 both give 12.
    if (v && v->is<double>()) {
        double d = std::trunc(asDouble(*v));
        if (std::isnan(d)) return 0;
        // The limits are compared as doubles before the cast, because casting an out-of-range
        // double to int is undefined: 3000000000 gives 2147483647 here.
        if (d >= static_cast<double>(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (d <= static_cast<double>(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        return static_cast<int>(d);
    }
    mismatch(key);
    return 0;
}

std::int64_t HxJSON::getLongLong(const char* key) const {
    const picojson::value* v = member(key);
    if (v && v->is<std::int64_t>()) return v->get<std::int64_t>();
    mismatch(key);
    return 0;
}

double HxJSON::getDouble(const char* key) const {
    const picojson::value* v = member(key);
    if (v && v->is<double>()) return asDouble(*v);
    mismatch(key);
    return 0.0;
}

std::string HxJSON::getString(const char* key) const {
    const picojson::value* v = member(key);
    if (v && v->is<std::string>()) return v->get<std::string>();
    mismatch(key);
    return "";
}

HxJSON* HxJSON::getJSON(const char* key) const {
    const picojson::value* v = member(key);
    if (v) return createWithValue(*v);
    mismatch(key);
    return nullptr;
}

// A document that is no array and an index out of range end in the same log line and null; with
// three elements, 0 to 2 are accepted.
HxJSON* HxJSON::getJSONAtIndex(int index) const {
    if (value_.is<picojson::array>()) {
        const auto& array = value_.get<picojson::array>();
        if (index >= 0 && static_cast<std::size_t>(index) < array.size())
            return createWithValue(array[static_cast<std::size_t>(index)]);
    }
    engine::log("type mismatch %d", index);
    return nullptr;
}

unsigned int HxJSON::getSize() const {
    if (value_.is<picojson::array>())
        return static_cast<unsigned int>(value_.get<picojson::array>().size());
    if (value_.is<picojson::object>())
        return static_cast<unsigned int>(value_.get<picojson::object>().size());
    return 0;
}
