/*
 * Keeps one process-wide focused receiver and tells the installed hook when focus appears or
 * vanishes. The receiver is a plain pointer that nothing here owns, so it has to detach before it
 * is destroyed.
 */
#include "engine/platform/TextInput.h"

namespace engine {

namespace {

struct FocusState {
    TextInputReceiver* receiver = nullptr;
    std::function<void(bool)> hook;
};

FocusState& focus() {
    static FocusState state;
    return state;
}

}  // namespace

void TextInput::attach(TextInputReceiver* receiver) {
    FocusState& state = focus();
    if (state.receiver == receiver) return;
    TextInputReceiver* previous = state.receiver;
    state.receiver = receiver;
    // The new receiver is already stored, so a focusLost() that detaches its own object no longer
    // matches and leaves the new focus alone.
    if (previous) previous->focusLost();
    // The platform's input only switches when focus appears or disappears.
    if (state.hook && (previous == nullptr) != (receiver == nullptr))
        state.hook(receiver != nullptr);
}

void TextInput::detach(TextInputReceiver* receiver) {
    FocusState& state = focus();
    if (receiver == nullptr || state.receiver != receiver) return;
    state.receiver = nullptr;
    if (state.hook) state.hook(false);
}

TextInputReceiver* TextInput::current() {
    return focus().receiver;
}

void TextInput::setActivityHook(std::function<void(bool active)> hook) {
    focus().hook = std::move(hook);
}

}  // namespace engine
