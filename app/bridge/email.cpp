#include "app/bridge/email.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace orv::bridge {

namespace {

icu::UnicodeString trim(std::string_view text) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  int32_t start = 0;
  int32_t end = s.length();
  while (start < end && u_isUWhiteSpace(s.char32At(start))) start = s.moveIndex32(start, 1);
  while (end > start) {
    int32_t before = s.moveIndex32(end, -1);
    if (!u_isUWhiteSpace(s.char32At(before))) break;
    end = before;
  }
  return icu::UnicodeString(s, start, end - start);
}

}  // namespace

std::string trim_white_space(std::string_view text) {
  std::string out;
  trim(text).toUTF8String(out);
  return out;
}

std::string normalize_email(std::string_view text) {
  icu::UnicodeString trimmed = trim(text);
  trimmed.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x0130)), icu::UnicodeString(static_cast<UChar32>('i')));
  // The root locale: the default mapping, whatever the user's language.
  trimmed.toLower(icu::Locale::getRoot());
  std::string out;
  trimmed.toUTF8String(out);
  return out;
}

}  // namespace orv::bridge
