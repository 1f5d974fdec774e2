// Fuzz entry points of the game's server-facing parsing, shared by the
// libFuzzer programs (clang) and the corpus replay test (any compiler). Each
// one aborts when a property fails, so the fuzzer and the sanitizers see it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace graz::fuzz {

// Any bytes make an HxJSON document; every getter, on every member and
// element, answers with the member's own value or its default.
void jsonDocument(const std::uint8_t* data, std::size_t size);

// Any bytes restored as save data over a fresh game: a refused document
// changes nothing; an accepted one is stored so that its own save text
// restores to the same text. An input starting with "+" is laid over a
// complete save (see overComplete).
void saveRestore(const std::uint8_t* data, std::size_t size);

}  // namespace graz::fuzz
