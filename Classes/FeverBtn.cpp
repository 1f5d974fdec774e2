/*
 * Creates the button through the engine's factory, moving the callback into it.
 */
#include "FeverBtn.h"

FeverBtn* FeverBtn::create(engine::MenuCallback callback) {
    return engine::createAutoreleased<FeverBtn>(std::move(callback));
}
