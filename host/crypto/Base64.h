// Base64 text (standard alphabet, '=' padding), for binary data that has to
// live in text columns.
#pragma once

#include <optional>
#include <string>

namespace host {

std::string base64Encode(const std::string& bytes);
// nullopt for anything that is not canonical base64 (wrong length, stray
// characters, bad padding), so a damaged value is never half-decoded.
std::optional<std::string> base64Decode(const std::string& text);

}  // namespace host
