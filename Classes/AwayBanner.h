// The welcome-back note at the top of the field: after at least a minute
// away it says how long the absence was and what the entry credit paid
// ("Away 2 h 13 min: monsters worth 1,234,567 Gold came to the field, 2
// hearts back"; hearts counted from the moment the field was left) in text
// of the usual size, wrapped to the strip. It takes no touches, fades out
// after kShowSeconds or at the next tap on the field, and a stored
// user setting ("AwaySummary") turns it off. Our addition to the field.
#pragma once

#include <string>

#include "engine/scene/Node.h"

// What the main scene's entry credited for the time away.
struct AwayCredit {
    long long seconds = 0;
    std::string gold = "0";
    long long hearts = 0;
};

class AwayBanner : public engine::Node {
  public:
    static constexpr long long kMinSeconds = 60;
    static constexpr float kShowSeconds = 6.f;
    static constexpr float kFadeSeconds = 0.4f;
    static constexpr int kTagLabel = 1;

    static bool isOn();
    static void setOn(bool on);
    // The note's text in the device language.
    static std::string text(const AwayCredit& credit);

    // Null when the font is missing.
    static AwayBanner* create(const std::string& text, float width);
    AwayBanner() = default;
    bool init(const std::string& text, float width);
    // Fades out now (a tap); it removes itself when faded.
    void dismiss();

  private:
    void fadeOut(float delay);
    bool dismissed_ = false;
};
