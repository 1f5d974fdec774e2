/*
 * A text field that shows its text, or a placeholder, through a bitmap-font label. A touch
 * released inside the box starts editing, which attaches the box to TextInput; insertText and
 * deleteBackward then go through changeText, which updates the label and tells the delegate. The
 * setters change the text or its look without telling the delegate. All ways of ending an edit
 * meet in stopEditing, and editing_ keeps begin and end notices paired. Limits and deletion work
 * on whole UTF-8 characters, not bytes.
 */
#include "engine/ui/EditBox.h"

#include <algorithm>

#include "engine/render/BMFont.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

constexpr float kTextInset = 4.f;  // points between the box's left edge and the text
constexpr Color4B kPlainBackground{255, 255, 255, 64};

// UTF-8 continuation bytes have the form 10xxxxxx. In "é" (C3 A9), C3 starts the character and A9
// masks to 80, so it doesn't count.
bool isLeadByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

std::size_t countCharacters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), isLeadByte));
}

// The first `count` characters of `text`, never splitting one.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Cuts at the start of the first character beyond the limit. For "aéb" and a count of 2,
        // characters start at bytes 0, 1 and 3, so the cut at 3 leaves "aé".
        if (isLeadByte(text[i]) && seen++ == count) return text.substr(0, i);
    }
    return text;
}

void dropLastCharacter(std::string& text) {
    while (!text.empty() && !isLeadByte(text.back())) text.pop_back();
    // The loop has removed the continuation bytes; this removes the byte that starts the
    // character.
    if (!text.empty()) text.pop_back();
}

}  // namespace

EditBox* EditBox::create(Size size, const std::string& background) {
    return createAutoreleased<EditBox>(size, background);
}

EditBox::~EditBox() {
    if (registered_) Director::getInstance().getTouchDispatcher().removeHandler(this);
    // Detaches directly because stopEditing would retain this object and call the delegate in the
    // middle of destruction.
    TextInput::detach(this);
}

bool EditBox::init(Size size, const std::string& background) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    if (!background.empty()) {
        // A picture that can't be created doesn't fail init: background_ stays null and draw()
        // paints a plain box instead.
        if (Scale9Sprite* picture = Scale9Sprite::create(background)) {
            picture->setAnchorPoint({0, 0});
            picture->setPreferredSize(size);
            addChild(picture, -1);
            background_ = picture;
        }
    }
    return true;
}

void EditBox::setText(const std::string& text) {
    // A maxLength_ of 0 means no limit.
    text_ = maxLength_ > 0 ? firstCharacters(text, static_cast<std::size_t>(maxLength_)) : text;
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabel();
}

// Builds the new label before removing the old, so a font that fails to load leaves the box as it
// was. Until a first call succeeds there is no label; text set earlier is kept and appears once
// there is one.
void EditBox::setFont(const std::string& fntFile, float size) {
    BMFont* font = BMFont::load(fntFile);
    LabelBMFont* label = font ? LabelBMFont::create("", fntFile) : nullptr;
    if (label == nullptr) return;
    if (label_) removeChild(label_);
    label_ = label;
    passwordDot_ = font->glyph(U'\u2022') ? "\u2022" : "*";
    // Converts the font's line height from pixels to points. A height of 64 at a content scale of
    // 2 is 32 points, so a size of 16 gives a label scale of 0.5.
    float lineHeight = font->getLineHeight() / Director::getInstance().getContentScaleFactor();
    label_->setScale(lineHeight > 0 ? size / lineHeight : 1.f);
    label_->setAnchorPoint({0, 0.5f});
    label_->setPosition(kTextInset, getContentSize().height / 2);
    addChild(label_);
    refreshLabel();
}

void EditBox::setFontColor(Color3B color) {
    fontColor_ = color;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(Color3B color) {
    placeholderColor_ = color;
    refreshLabel();
}

void EditBox::setMaxLength(int characters) {
    maxLength_ = std::max(0, characters);
    // Applies a new limit to the present text at once: "hello" becomes "hel" at 3.
    setText(text_);
}

void EditBox::setInputFlag(EditBoxInputFlag flag) {
    inputFlag_ = flag;
    refreshLabel();
}

std::string EditBox::getDisplayedText() const {
    // Comes before the password test, so a placeholder is shown in clear even in a password box.
    if (text_.empty()) return placeholder_;
    if (inputFlag_ != EditBoxInputFlag::Password) return text_;
    std::string dots;
    for (std::size_t i = countCharacters(text_); i > 0; --i) dots += passwordDot_;
    return dots;
}

void EditBox::refreshLabel() {
    if (label_ == nullptr) return;
    label_->setString(getDisplayedText());
    label_->setColor(text_.empty() ? placeholderColor_ : fontColor_);
}

void EditBox::changeText(std::string text) {
    text_ = std::move(text);
    refreshLabel();
    // The delegate may remove the box from its parent; this reference keeps it alive until the
    // call returns.
    RefPtr<EditBox> keep(this);
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::insertText(const std::string& utf8) {
    std::string addition = utf8;
    if (maxLength_ > 0) {
        std::size_t used = countCharacters(text_);
        // The comparison avoids unsigned wrap-around when no room is left. With a limit of 5 and 3
        // characters present, two more fit; a full box makes no change and sends no notice.
        std::size_t room = static_cast<std::size_t>(maxLength_) > used ? maxLength_ - used : 0;
        addition = firstCharacters(addition, room);
    }
    if (!addition.empty()) changeText(text_ + addition);
}

void EditBox::deleteBackward() {
    if (text_.empty()) return;
    std::string shorter = text_;
    dropLastCharacter(shorter);
    changeText(std::move(shorter));
}

void EditBox::beginEditing() {
    if (editing_) return;
    RefPtr<EditBox> keep(this);
    editing_ = true;
    TextInput::attach(this);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::endEditing() {
    stopEditing(true);
}

// The focus has already gone elsewhere, so there is nothing to detach.
void EditBox::focusLost() {
    stopEditing(false);
}

void EditBox::stopEditing(bool releaseFocus) {
    if (!editing_) return;
    RefPtr<EditBox> keep(this);
    // Cleared before detaching and notifying, so a nested call returns at the test above and the
    // delegate hears of the end once.
    editing_ = false;
    if (releaseFocus) TextInput::detach(this);
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::finishInput() {
    // stopEditing drops its own reference on return, so this one covers the second delegate call.
    // editBoxReturn is sent even if the box wasn't being edited.
    RefPtr<EditBox> keep(this);
    stopEditing(true);
    if (delegate_) delegate_->editBoxReturn(this);
}

bool EditBox::containsWorldPoint(Vec2 world) const {
    const Size& size = getContentSize();
    // Testing in node space keeps the hit area right when the box or a parent is scaled or
    // rotated.
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(world));
}

bool EditBox::isShownOnScreen() const {
    // A hidden ancestor hides the box without changing its own flag, so the whole parent chain is
    // checked.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool EditBox::onTouchBegan(Touch* touch) {
    return isShownOnScreen() && containsWorldPoint(touch->getLocation());
}

void EditBox::onTouchEnded(Touch* touch) {
    // Sliding off the box before lifting the finger leaves editing unstarted.
    if (containsWorldPoint(touch->getLocation())) beginEditing();
}

void EditBox::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    refreshRegistration();
}

void EditBox::setTouchPriority(int priority) {
    touchPriority_ = priority;
    refreshRegistration();
}

void EditBox::refreshRegistration() {
    TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
    // Removes the old entry first so that a changed priority takes effect and the box isn't added
    // twice.
    if (registered_) touches.removeHandler(this);
    registered_ = touchEnabled_ && isRunning();
    if (registered_) touches.addHandler(this, touchPriority_, true);
}

void EditBox::onEnter() {
    Node::onEnter();
    refreshRegistration();
}

void EditBox::onExit() {
    // Ends editing while the box is still in the scene, before the base class takes it out. The
    // handler is then removed directly, as refreshRegistration would add it again while
    // isRunning() holds.
    stopEditing(true);
    if (registered_) Director::getInstance().getTouchDispatcher().removeHandler(this);
    registered_ = false;
    Node::onExit();
}

void EditBox::draw(Renderer& renderer, const DrawState& state) {
    // The picture is a child and draws itself.
    if (background_) return;
    const Size& size = getContentSize();
    Vec2 corners[4] = {state.world.apply({0, 0}), state.world.apply({size.width, 0}),
                       state.world.apply({size.width, size.height}),
                       state.world.apply({0, size.height})};
    Color4B color = kPlainBackground;
    // Fades the plain box with its inherited opacity: 64 at opacity 128 becomes 32. The product is
    // computed as int, so it doesn't overflow a byte.
    color.a = static_cast<std::uint8_t>(color.a * state.opacity / 255);
    renderer.fillQuad(corners, color, BlendMode::Normal);
}

}  // namespace engine
