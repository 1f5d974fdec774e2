// Decodes application/x-www-form-urlencoded bodies: pairs split on "&", keys
// and values split on the first "=", "+" read as a space and "%XX" as one
// byte. Empty pairs (the game ends every body with "&") are skipped.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace graz::server {

using FormFields = std::map<std::string, std::string>;

// Null when the body is not well-formed: a bad "%" escape, a key that
// appears twice (which would let one value hide another), or a control
// character (a NUL, which C strings would cut the text at, above all). Only
// the values of `documentFields` (JSON text) may hold tabs and line breaks.
std::optional<FormFields> decodeForm(std::string_view body,
                                     std::initializer_list<std::string_view> documentFields);

// The inverse, for clients and tests: every byte but unreserved ones escaped.
std::string encodeFormValue(std::string_view value);

}  // namespace graz::server
