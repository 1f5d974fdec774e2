/*
 * Formats a number in the stored notation and, in the automatic one, measures the grouped text
 * before settling for the short form.
 */
#include "NumLbl.h"

#include "GameConstants.h"
#include "NumberNotation.h"

NumLbl* NumLbl::create() {
    return engine::createAutoreleased<NumLbl>();
}

bool NumLbl::init() {
    return ScaleLabelBMFont::init("", kMainFont, 0.f, 1.f);
}

void NumLbl::setStr(const std::string& number, const std::string& prefix,
                    const std::string& suffix) {
    const NumberNotation notation = number_notation::stored();
    setString(prefix + number_notation::format(number, notation) + suffix);
    if (notation != NumberNotation::Auto || getLimitWidth() <= 0.f) return;
    // With a scale of 1 and a limit of 90, a grouped text 120 wide stays (120 x 0.75 = 90) and one
    // 121 wide is replaced.
    if (getContentSize().width * getCurrentScale() * kReadableSqueeze > getLimitWidth()) {
        // The squeeze was made for the text we drop.
        setScaleX(getCurrentScale());
        setString(prefix + number_notation::shortForm(number) + suffix);
    }
}
