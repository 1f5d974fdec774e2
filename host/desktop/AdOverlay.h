// The desktop's stand-in for an advertisement (the exit ad, the
// interstitial): a panel over the running scene with the ad's caption and a
// close button. "Close" or the back key removes it and calls `closed` once;
// if the scene goes away first, `closed` is called in a later frame.
//
//     AdOverlay::show("Advertisement", "Close", "LevelUp.fnt", [] {...});
#pragma once

#include <functional>
#include <string>

#include "host/desktop/HostPanel.h"

namespace host {

class AdOverlay : public HostPanel {
  public:
    static constexpr int kCloseButtonTag = kFirstButtonTag;

    // Null, with a log line, when no scene is running (`closed` is not run).
    static AdOverlay* show(const std::string& text, const std::string& closeCaption,
                           const std::string& font, std::function<void()> closed);

    bool init(const std::string& text, const std::string& closeCaption, const std::string& font,
              std::function<void()> closed);
    void keyBackClicked() override { close(); }
    void onExit() override;
    // Removes the overlay as its close button does.
    void close();

  private:
    std::function<void()> closed_;
};

}  // namespace host
