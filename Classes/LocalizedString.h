// The player's texts, by key, from "Localized_ja" (Japanese devices) or
// "Localized_en" (every other language).
//
// The first call that finds the cache empty reads the file for the device
// language, so the language is fixed from then on. A key without text
// resolves to the key itself, which shows an untranslated key on screen by
// its own name. Returned texts stay valid for the life of the process.
//
// File format, one entry per line:   "KEY" = "text";
// - a line containing "/*", "//" or "*/" anywhere is a comment, even inside
//   the quotes, so no text can contain "//";
// - a line without "=" is ignored; the first "=" splits it;
// - key: what precedes the character just before the "=", trimmed of spaces
//   and tabs, then of leading and trailing double quotes;
// - text: what follows the "=", trimmed of spaces and tabs, then of leading
//   double quotes, trailing ";" and trailing double quotes;
// - backslash-n in a text is a line break; nothing else is an escape;
// - a key given twice keeps its first text.
#pragma once

#include <map>
#include <string>

// `comment` is ignored (callers pass null).
const char* LocalizedString(const char* key, const char* comment = nullptr);

// The text of `key` next to a count: the key's "_ONE" text when the count is
// 1 and the file has one (English "1 jewel"), else the key's own.
const char* LocalizedCountString(const char* key, long long count);

// The entries of one text file's contents, by the rules above.
std::map<std::string, std::string> parseLocalizedText(const std::string& contents);

// Reads the phrase table of the shipped Japanese texts ("PhraseBreaks_ja",
// made with the assets) and has every label break those texts only between
// phrases. Loading the Japanese texts does it; false, logged, when missing.
bool installPhraseBreaks();
