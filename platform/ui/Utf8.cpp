/*
 * Converts between UTF-8 bytes and code points for text display and editing. Next does the
 * decoding; the counting, removing and cleaning functions step through text with it, so they agree
 * on where a character ends and how malformed input is split.
 */
#include "platform/ui/Utf8.h"

namespace arena::utf8 {

char32_t Next(std::string_view text, size_t* offset) {
  const size_t i = *offset;
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    *offset = i + 1;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  // The smallest code point that needs this many bytes; anything lower is an overlong encoding and
  // is rejected at the end.
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    *offset = i + 1;
    return kReplacement;
  }
  // A sequence cut off by the end of the text consumes one byte, so E2 82 gives two replacements.
  if (i + extra >= text.size()) {
    *offset = i + 1;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      *offset = i + 1;
      return kReplacement;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  *offset = i + 1 + extra;
  // The offset is already past the whole sequence, so the surrogate ED A0 80 yields one
  // replacement, not three.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) out.push_back(Next(text, &i));
  return out;
}

void Append(std::string& out, char32_t cp) {
  // Surrogates and values above 0x10FFFF are replaced, so the output stays valid UTF-8.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

size_t Length(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++n) Next(text, &i);
  return n;
}

size_t Utf16Length(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size();) n += Next(text, &i) >= 0x10000 ? 2 : 1;
  return n;
}

void PopBack(std::string& text) {
  if (text.empty()) return;
  // Step back over continuation bytes, at most three, to the lead byte.
  size_t start = text.size() - 1;
  for (int k = 0; k < 3 && start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80; ++k) --start;
  // Keep a malformed tail from eating a whole previous character: only cut the sequence
  // that decodes as one unit from start.
  size_t probe = start;
  Next(text, &probe);
  // If the unit does not reach the end, only the last byte goes: "a" followed by a stray 80
  // becomes "a".
  text.erase(probe == text.size() ? start : text.size() - 1);
}

std::string Sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = Next(text, &i);
    // Tabs and carriage returns are dropped here, and 0x7F just below.
    if (cp == '\n' || cp >= 0x20) {
      if (cp != 0x7F) Append(out, cp);
    }
  }
  return out;
}

}  // namespace arena::utf8
