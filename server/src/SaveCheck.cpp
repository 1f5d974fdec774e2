/*
 * Checks a parsed save section by section and names the first one that fails, and separately
 * checks raw bytes for well-formed UTF-8. The helpers take a null pointer for a missing member and
 * treat it as a failure, so lookups can be passed straight into them. Extra fields are ignored.
 */
#include "SaveCheck.h"

#include <cstdint>
#include <initializer_list>
#include <limits>

namespace graz::server {
namespace {

using picojson::object;
using picojson::value;

// Kept in step with the game's save-data converter.
constexpr const char* kPlayerFields[] = {"Jewel",       "Level",      "Magic",
                                         "MagicUnlock", "LevelTweet", "MovieTweet",
                                         "BossClear",   "Heart",      "RecoverTime"};
constexpr const char* kSystemFields[] = {"Sound",         "AppBGTime", "Tutorial",     "Review",
                                         "ReviewVersion", "Effect",    "LastLogInTime"};
constexpr const char* kBigFields[] = {"Exp", "TotalEarn", "TotalExp", "FieldEarn"};
constexpr std::size_t kMaxBigDigits = 4096;

// The value must already be known to be an object; callers test that first.
const value* member(const value& v, const char* key) {
    const auto& o = v.get<object>();
    auto it = o.find(key);
    return it == o.end() ? nullptr : &it->second;
}

bool isInteger(const value* v) {
    return v && v->is<std::int64_t>();
}

template <std::size_t N>
bool hasIntegers(const value* section, const char* const (&keys)[N]) {
    if (!section || !section->is<object>()) return false;
    for (const char* key : keys)
        if (!isInteger(member(*section, key))) return false;
    return true;
}

// Allows just one spelling per value: "0" and "120" pass, while "007", "+5", "-1" and the empty
// string fail.
bool isCanonicalBigNumber(const std::string& text) {
    if (text.empty() || text.size() > kMaxBigDigits) return false;
    if (text == "0") return true;
    if (text.front() < '1' || text.front() > '9') return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Row values the game keeps as 32-bit ints; ids start at 1.
bool fits32(const value* v, std::int64_t least) {
    if (!isInteger(v)) return false;
    std::int64_t n = v->get<std::int64_t>();
    // The upper limit is inclusive: 2147483647 passes and 2147483648 does not.
    return n >= least && n <= std::numeric_limits<std::int32_t>::max();
}

// An empty list passes, and repeated ids are not looked for. int64Key may be null when the rows
// have no 64-bit field.
bool isRowList(const value* list, std::initializer_list<const char*> int32Keys,
               const char* int64Key) {
    if (!list || !list->is<picojson::array>()) return false;
    constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
    for (const value& row : list->get<picojson::array>()) {
        if (!row.is<object>() || !fits32(member(row, "id"), 1)) return false;
        for (const char* key : int32Keys)
            if (!fits32(member(row, key), kInt32Min)) return false;
        if (int64Key && !isInteger(member(row, int64Key))) return false;
    }
    return true;
}

}  // namespace

std::string saveProblem(const value& save) {
    if (!save.is<object>()) return "not an object";
    if (!hasIntegers(member(save, "PlayerParameter"), kPlayerFields)) return "PlayerParameter";
    if (!hasIntegers(member(save, "SystemParameter"), kSystemFields)) return "SystemParameter";
    const value* big = member(save, "BigParameter");
    if (!big || !big->is<object>()) return "BigParameter";
    for (const char* key : kBigFields) {
        const value* v = member(*big, key);
        if (!v || !v->is<std::string>() || !isCanonicalBigNumber(v->get<std::string>()))
            return std::string("BigParameter ") + key;
    }
    if (!isRowList(member(save, "MonsterData"), {"level", "hidden"}, nullptr)) return "MonsterData";
    if (!isRowList(member(save, "AchievementRecord"), {"goal"}, "record"))
        return "AchievementRecord";
    return "";
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        unsigned char c = byte(0);
        // The lead byte's high bits give the sequence length. A continuation byte in this place,
        // such as 0x80, gives 0 and is refused.
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 0;
        // Tested before the loop below so that it cannot read past the end of a truncated
        // sequence.
        if (length == 0 || i + length > text.size()) return false;
        // Strips the length bits from the lead byte, then each further byte adds six bits: E3 81
        // 82 gives 0x3, 0xC1 and finally 0x3042.
        std::uint32_t cp = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(k) & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (byte(k) & 0x3F);
        }
        // The smallest code point that needs each length. C0 AF decodes to 0x2F, below 0x80, and
        // is refused as overlong.
        constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace graz::server
