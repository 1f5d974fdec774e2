// Decodes application/x-www-form-urlencoded bodies: pairs split on "&", keys
// and values split on the first "=", "+" read as a space and "%XX" as one
// byte. Empty pairs (the game ends every body with "&") are skipped.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace graz::server {

using FormFields = std::map<std::string, std::string>;

// Null when the body is not well-formed: a bad "%" escape, or a key that
// appears twice (which would let one value hide another).
std::optional<FormFields> decodeForm(std::string_view body);

// The inverse, for clients and tests: every byte but unreserved ones escaped.
std::string encodeFormValue(std::string_view value);

}  // namespace graz::server
