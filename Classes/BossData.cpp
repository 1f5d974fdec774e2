/*
 * Looks up single values in the boss tables. The number and name readers all go through field,
 * which checks the position, logs a miss and returns an empty text that the number readers turn
 * into 0.
 */
#include "BossData.h"

#include <cstdlib>
#include <vector>

#include "GameUtility.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"

namespace boss_data {
namespace {

using Lines = std::vector<std::vector<std::string>>;

// A line's last field may carry the "\r" of a CRLF file.
std::string withoutCarriageReturn(std::string text) {
    // Left in place, it would end up in labels and alerts that show the field as text.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

}  // namespace

int titleCount() {
    return static_cast<int>(GameUtility::createArrayForCsv(kTitleFile).size());
}

std::string field(const char* file, int id, int index) {
    const Lines lines = GameUtility::createArrayForCsv(file);
    // Ids count from 1 and lines from 0: boss 3 is lines[2], and reading field 6 needs a line of
    // at least seven fields.
    if (id < 1 || id > static_cast<int>(lines.size()) ||
        index >= static_cast<int>(lines[id - 1].size())) {
        engine::log("boss data: %s has no field %d for boss %d", file, index, id);
        return "";
    }
    return withoutCarriageReturn(lines[id - 1][index]);
}

long long integerField(const char* file, int id, int index) {
    // Stored as 32-bit numbers, widened for the battle's arithmetic.
    return std::atoi(field(file, id, index).c_str());
}

double decimalField(const char* file, int id, int index) {
    return std::atof(field(file, id, index).c_str());
}

std::string localizedName(const char* file, int id) {
    const bool japanese = engine::Device::getCurrentLanguage() == engine::LanguageType::Japanese;
    return field(file, id, japanese ? 2 : 1);
}

}  // namespace boss_data
