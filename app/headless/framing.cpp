#include "app/headless/framing.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace orv::headless {
namespace {

// A length of more digits could pass what the library's number holds.
constexpr std::size_t kMaxLengthDigits = 18;
// A chunk far past the largest body; its size then fits the library's number too.
constexpr std::uint64_t kMaxChunkSize = std::uint64_t{1} << 48;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A character of a field's name (a token).
bool is_name_char(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

void RequestFraming::start() { *this = RequestFraming(); }

bool RequestFraming::take_head_line(std::string_view line) {
  if (fault_ || head_over_) return failed();
  if (!line.ends_with("\r\n")) return failed();
  line.remove_suffix(2);
  bool ok = true;
  if (request_line_) {
    request_line_ = false;  // the library's to read, once it is a line
    ok = !line.empty();
  } else if (line.empty()) {
    head_over_ = true;
    ok = decide_body();
  } else {
    ok = field_line(line);
  }
  return ok || failed();
}

bool RequestFraming::field_line(std::string_view line) {
  const auto colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  const std::string_view name = line.substr(0, colon);
  if (!std::all_of(name.begin(), name.end(), is_name_char)) return false;
  const std::string_view value = trimmed(line.substr(colon + 1));
  if (same_name(name, "Content-Length")) {
    ++lengths_;
    length_ = value;
  } else if (same_name(name, "Transfer-Encoding")) {
    ++codings_;
    coding_ = value;
  }
  return true;
}

bool RequestFraming::decide_body() {
  if (lengths_ > 1 || codings_ > 1 || (lengths_ && codings_)) return false;
  if (codings_) {
    if (!same_name(coding_, "chunked")) return false;
    body_ = Body::Chunked;
    return true;
  }
  if (lengths_) {
    if (length_.empty() || length_.size() > kMaxLengthDigits ||
        !std::all_of(length_.begin(), length_.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    body_ = Body::Length;
    left_ = std::stoull(length_);
  }
  return true;
}

std::size_t RequestFraming::body_room(std::size_t wanted) const {
  if (fault_) return 0;
  switch (body_) {
    case Body::None: return wanted;
    case Body::Length: return static_cast<std::size_t>(std::min<std::uint64_t>(wanted, left_));
    case Body::Chunked: break;
  }
  if (chunk_ == Chunk::Done) return 0;
  // The coding's lines a byte at a time, as the library reads them anyway.
  return chunk_ == Chunk::Data ? static_cast<std::size_t>(std::min<std::uint64_t>(wanted, left_))
                               : std::min<std::size_t>(wanted, 1);
}

bool RequestFraming::take_body(const char* data, std::size_t n) {
  if (fault_) return false;
  switch (body_) {
    case Body::None: return true;
    case Body::Length: left_ -= n; return true;
    case Body::Chunked: break;
  }
  if (chunk_ == Chunk::Data) {
    left_ -= n;
    if (left_ == 0) chunk_ = Chunk::DataCr;
    return true;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (!take_chunk_byte(data[i])) return failed();
  return true;
}

bool RequestFraming::take_chunk_byte(char c) {
  switch (chunk_) {
    case Chunk::Size:
    case Chunk::SizeBlank:
    case Chunk::Extension:
      if (++chunk_line_ > kMaxChunkLine) return false;
      if (c == '\r') {
        if (!size_digits_) return false;
        chunk_ = Chunk::SizeEnd;
      } else if (chunk_ == Chunk::Extension) {
        if (c == '\n') return false;
      } else if (c == ';') {
        if (!size_digits_) return false;
        chunk_ = Chunk::Extension;
      } else if (is_blank(c)) {
        if (!size_digits_) return false;
        chunk_ = Chunk::SizeBlank;
      } else {
        const int digit = hex_value(c);
        if (digit < 0 || chunk_ == Chunk::SizeBlank) return false;
        size_ = size_ * 16 + static_cast<std::uint64_t>(digit);
        if (size_ > kMaxChunkSize) return false;
        size_digits_ = true;
      }
      return true;
    case Chunk::SizeEnd:
      if (c != '\n') return false;
      left_ = size_;
      chunk_ = size_ == 0 ? Chunk::LastCr : Chunk::Data;
      return true;
    case Chunk::DataCr:
    case Chunk::LastCr:
      if (c != '\r') return false;
      chunk_ = chunk_ == Chunk::DataCr ? Chunk::DataLf : Chunk::LastLf;
      return true;
    case Chunk::DataLf:
      if (c != '\n') return false;
      chunk_ = Chunk::Size;
      chunk_line_ = 0;
      size_digits_ = false;
      size_ = 0;
      return true;
    case Chunk::LastLf:
      if (c != '\n') return false;
      chunk_ = Chunk::Done;
      return true;
    case Chunk::Data:
    case Chunk::Done: break;
  }
  return false;
}

bool RequestFraming::over() const {
  if (fault_ || !head_over_) return false;
  switch (body_) {
    case Body::None: return true;
    case Body::Length: return left_ == 0;
    case Body::Chunked: return chunk_ == Chunk::Done;
  }
  return false;
}

}  // namespace orv::headless
