// A one-line text field.
//
// The edit box shows its text (or, while empty, its placeholder in the
// placeholder colour) with a bitmap font over a background: a nine-patch
// picture, or a plain rectangle when it has none. A tap inside it takes the
// keyboard focus through TextInput::attach; typed text then arrives through
// the TextInputReceiver functions, which tests may call directly. setText
// works without any window or focus.
//
//     auto* box = engine::EditBox::create({160, 30}, "Box_EditBox.png");
//     box->setFont("LevelUp.fnt", 16);
//     box->setFontColor(engine::kWhite);
//     box->setMaxLength(8);                        // characters, not bytes
//     box->setInputFlag(engine::EditBoxInputFlag::Password);  // shows dots
//     box->setDelegate(this);
//     box->setTouchPriority(layer->getTouchPriority() - 2);
//
// Length: the maximum counts UTF-8 characters; typed or set text beyond it
// is cut at a character boundary. 0 means no limit.
//
// Delegate calls, all on the main thread, the box kept alive during each:
//   editBoxEditingDidBegin  the box took the focus
//   editBoxTextChanged      typing or deleting changed the text (setText does
//                           not call it)
//   editBoxEditingDidEnd    the box lost the focus (Return, another box took
//                           it, endEditing(), or the box left the scene)
//   editBoxReturn           Return was pressed, after editBoxEditingDidEnd
//
// Touch: registered (swallowing, priority 0 unless set) while touch is
// enabled and the box is in the running scene; a touch that begins inside
// the visible box is claimed, and lifting it inside starts editing.
#pragma once

#include <string>

#include "engine/input/Touch.h"
#include "engine/platform/TextInput.h"
#include "engine/scene/Node.h"

namespace engine {

class EditBox;
class LabelBMFont;

class EditBoxDelegate {
  public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*box*/) {}
    virtual void editBoxTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
    virtual void editBoxReturn(EditBox* /*box*/) {}
};

enum class EditBoxInputFlag { None, Password };
// Hints for a phone keyboard; the desktop keyboard ignores them.
enum class EditBoxInputMode { Any, SingleLine };
enum class EditBoxReturnType { Default, Done, Send, Search, Go };

class EditBox : public Node, public TouchHandler, public TextInputReceiver {
  public:
    // `background`: a nine-patch picture; "" or a missing file (logged) gives
    // a plain rectangle.
    static EditBox* create(Size size, const std::string& background = "");
    ~EditBox() override;
    using Node::init;
    bool init(Size size, const std::string& background);

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    // A .fnt file and the height of a line in points. Without a font the box
    // draws no text.
    void setFont(const std::string& fntFile, float size);
    void setFontColor(Color3B color);
    void setPlaceholderFontColor(Color3B color);
    void setMaxLength(int characters);
    int getMaxLength() const { return maxLength_; }
    void setInputFlag(EditBoxInputFlag flag);
    EditBoxInputFlag getInputFlag() const { return inputFlag_; }
    void setInputMode(EditBoxInputMode mode) { inputMode_ = mode; }
    EditBoxInputMode getInputMode() const { return inputMode_; }
    void setReturnType(EditBoxReturnType type) { returnType_ = type; }
    EditBoxReturnType getReturnType() const { return returnType_; }
    // Not owned.
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }
    // The text the box shows: the text, dots for a password, or the placeholder.
    std::string getDisplayedText() const;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }

    void beginEditing();
    void endEditing();
    bool isEditing() const { return editing_; }

    // TextInputReceiver
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void finishInput() override;
    void focusLost() override;

    // TouchHandler
    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;

    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const DrawState& state) override;

  private:
    bool containsWorldPoint(Vec2 world) const;
    bool isShownOnScreen() const;
    void refreshRegistration();
    void refreshLabel();
    void changeText(std::string text);
    void stopEditing(bool releaseFocus);

    std::string text_;
    std::string placeholder_;
    int maxLength_ = 0;
    EditBoxInputFlag inputFlag_ = EditBoxInputFlag::None;
    EditBoxInputMode inputMode_ = EditBoxInputMode::Any;
    EditBoxReturnType returnType_ = EditBoxReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    Color3B fontColor_ = kWhite;
    Color3B placeholderColor_ = {170, 170, 170};
    std::string passwordDot_ = "*";
    Node* background_ = nullptr;    // a child, or null for the plain rectangle
    LabelBMFont* label_ = nullptr;  // a child once a font is set
    bool touchEnabled_ = true;
    bool registered_ = false;
    int touchPriority_ = 0;
    bool editing_ = false;
};

}  // namespace engine
