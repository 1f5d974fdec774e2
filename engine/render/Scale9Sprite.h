// Nine-patch sprites: a picture whose centre stretches and corners do not.
//
// The cap insets name the stretchable centre of the picture: a rectangle in
// points, origin at the picture's top-left. The four corners keep their size,
// the edges stretch along one axis and the centre along both. An empty inset
// rectangle takes the middle third each way; insets reaching past the
// picture are cut to it. setPreferredSize (the same as
// setContentSize) sets the drawn size; when it is smaller than the corners
// together, the corners shrink to fit.
//
//     auto* box = Scale9Sprite::create("Box_EditBox.png", Rect(10, 10, 20, 10));
//     box->setPreferredSize({160, 30});
//
// create() returns null, with one log line, for a missing file or frame.
// Rotated sheet frames are refused (with a log line); a trimmed frame
// stretches the area it kept.
#pragma once

#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class Scale9Sprite : public Node {
  public:
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = {});
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = {});
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name,
                                                   const Rect& capInsets = {});
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // The picture's own size in points.
    Size getOriginalSize() const;
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return insets_; }

    void draw(Renderer& renderer, const DrawState& state) override;

  protected:
    Scale9Sprite();

  private:
    RefPtr<SpriteFrame> frame_;
    Rect insets_;
};

}  // namespace engine
