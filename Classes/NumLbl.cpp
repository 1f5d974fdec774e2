#include "NumLbl.h"

#include "GameUtility.h"

NumLbl* NumLbl::create() {
    return engine::createAutoreleased<NumLbl>();
}

bool NumLbl::init() {
    return ScaleLabelBMFont::init("", "LevelUp.fnt", 0.f, 1.f);
}

void NumLbl::setStr(const std::string& number, const std::string& prefix,
                    const std::string& suffix) {
    setString(prefix + GameUtility::numStringAddComma(number) + suffix);
}
