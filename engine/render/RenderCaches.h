// Forgets every cached texture, sprite frame and bitmap font at once.
//
// For tests that build their pictures in a fresh folder per case, and for a
// game that wants to drop everything (objects still in use stay alive: the
// caches only let go of their references).
#pragma once

namespace engine {

void clearRenderCaches();

}  // namespace engine
