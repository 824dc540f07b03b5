#pragma once
// Where one request ends, decided from its bytes as they are read (RFC 9112, 6.3), so
// that no byte of it is ever taken for the next request on its connection.
//  - Its head's lines, each taken whole: a line that ends in a bare line feed is a fault
//    (the library would skip it, and a client that ends its lines so would wait for an
//    answer to a head that never ended), as is an empty request line or a field line that
//    is no field (no name, or blanks or other characters in the name), which the library
//    would drop and read on.
//  - At the head's end, its body's length: two length headers, two transfer codings, a
//    length beside a transfer coding, a coding other than chunked, or a length that is
//    not a number are faults; the library would take the first of two and read the rest
//    as the next request.
//  - A chunked body's coding, byte by byte: a size that is no hexadecimal number, a
//    chunk's data that runs past its size or lacks its line end, a bare line feed, any
//    trailer, or a framing line past kMaxChunkLine is a fault; the library would end the
//    body where its data ran past its size, and read the rest as the next request.
// After a fault nothing more of the request is read, and the connection ends after the
// answer. A request the library stopped reading part-way (a refusal, a read that failed)
// is not at its end either: its connection ends too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv::headless {

// Many times a chunk's size line with the extensions any client sends.
inline constexpr std::size_t kMaxChunkLine = 4096;

class RequestFraming {
 public:
  // A new request begins with its request line.
  void start();

  // Takes a line of the head, up to and with its line feed; false at a fault. The head's
  // last line decides the body's length.
  bool take_head_line(std::string_view line);
  // The head was read to its end, and the body is read from here on.
  bool head_over() const { return head_over_; }

  // How many bytes of the body a read may take now, of `wanted`: none once it is over.
  std::size_t body_room(std::size_t wanted) const;
  // Takes bytes of the body (at most body_room of them); false at a fault.
  bool take_body(const char* data, std::size_t n);

  bool fault() const { return fault_; }
  // The request was read to its end, its head and its body.
  bool over() const;

 private:
  enum class Body { None, Length, Chunked };
  // The states of a chunked body's coding, in their order.
  enum class Chunk { Size, SizeBlank, Extension, SizeEnd, Data, DataCr, DataLf, LastCr, LastLf, Done };

  bool field_line(std::string_view line);
  bool decide_body();
  bool take_chunk_byte(char c);
  bool failed() {
    fault_ = true;
    return false;
  }

  bool fault_ = false;
  bool head_over_ = false;
  bool request_line_ = true;
  int lengths_ = 0, codings_ = 0;
  std::string length_, coding_;

  Body body_ = Body::None;
  std::uint64_t left_ = 0;  // of a length, or of a chunk's data
  Chunk chunk_ = Chunk::Size;
  std::size_t chunk_line_ = 0;  // bytes of the framing line being read
  bool size_digits_ = false;
  std::uint64_t size_ = 0;
};

}  // namespace orv::headless
