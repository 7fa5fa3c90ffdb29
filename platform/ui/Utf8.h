#pragma once
// UTF-8 helpers for labels and text fields. Malformed bytes never stop decoding: each bad
// byte decodes as U+FFFD and decoding goes on with the next byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace arena::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point starting at text[*offset] and advances *offset past it
// (by at least one byte). Requires *offset < text.size().
char32_t Next(std::string_view text, size_t* offset);
std::vector<char32_t> Decode(std::string_view text);
void Append(std::string& out, char32_t codePoint);
// Number of code points.
size_t Length(std::string_view text);
// Number of UTF-16 code units (characters above U+FFFF count two).
size_t Utf16Length(std::string_view text);
// Removes the last code point (a no-op on an empty string).
void PopBack(std::string& text);
// Replaces malformed sequences with U+FFFD and drops control characters other than '\n'.
std::string Sanitize(std::string_view text);

}  // namespace arena::utf8
