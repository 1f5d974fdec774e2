// Keyboard text for the focused edit box.
//
// An edit box that takes focus attaches itself as the receiver; the window
// backend forwards typed text (UTF-8, including text composed by the
// desktop's input method), Backspace and Return to it. The backend installs
// an activity hook to switch the platform's text input on and off.
#pragma once

#include <functional>
#include <string>

namespace engine {

class TextInputReceiver {
  public:
    virtual ~TextInputReceiver() = default;
    virtual void insertText(const std::string& utf8) = 0;
    virtual void deleteBackward() = 0;
    // Return was pressed.
    virtual void finishInput() = 0;
    // Another receiver took the focus (or attach(nullptr) dropped it); the
    // receiver should end its editing.
    virtual void focusLost() {}
};

class TextInput {
  public:
    // Makes `receiver` the focus and turns input on; the receiver it replaces
    // is told through focusLost().
    static void attach(TextInputReceiver* receiver);
    // Turns input off if `receiver` has the focus (no focusLost() call).
    static void detach(TextInputReceiver* receiver);
    static TextInputReceiver* current();
    // Called with true when a receiver gains focus, false when none has it.
    static void setActivityHook(std::function<void(bool active)> hook);
};

}  // namespace engine
