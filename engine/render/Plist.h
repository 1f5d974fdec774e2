// A reader for XML property lists, the format of sprite-sheet descriptors.
//
// Supports dict, array, key, string, integer, real, true and false, with the
// five standard XML entities; comments, the XML declaration and the DOCTYPE
// are skipped. parsePlist() returns the value inside <plist>, or nullopt when
// the text is not a well-formed property list (the caller logs).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct PlistValue;
using PlistDict = std::map<std::string, PlistValue>;
using PlistArray = std::vector<PlistValue>;

struct PlistValue {
    std::variant<std::string, double, bool, PlistDict, PlistArray> value;

    const std::string* asString() const { return std::get_if<std::string>(&value); }
    const double* asNumber() const { return std::get_if<double>(&value); }
    const bool* asBool() const { return std::get_if<bool>(&value); }
    const PlistDict* asDict() const { return std::get_if<PlistDict>(&value); }
    const PlistArray* asArray() const { return std::get_if<PlistArray>(&value); }
    // The entry `key` of a dict, or null when this is no dict or has no such key.
    const PlistValue* find(const std::string& key) const;
};

std::optional<PlistValue> parsePlist(std::string_view xml);

// Reads the numbers of a geometry string such as "{{1,2},{3,4}}" or "{3,4}".
// Returns exactly `count` numbers, or nullopt when the string has another
// amount or something other than numbers, braces, commas and spaces.
std::optional<std::vector<float>> parseNumberList(std::string_view text, std::size_t count);

}  // namespace engine
