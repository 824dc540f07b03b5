#pragma once
// Downloading a package to a file: the answer's body is written chunk by chunk, never
// held whole, with the time limits of the client and the size cap of the request; the
// caller sees every chunk (to hash it, to count it) before it is written.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "app/http/client.h"

namespace orv::package {

struct DownloadHooks {
  // Which answer statuses carry the package; another one ends the download unread.
  std::function<bool(int status)> status_ok;
  // Once the answer is known to be usable and the file is open; false ends the download.
  std::function<bool(const http::Headers& headers)> on_start;
  // Each chunk, before it is written; false ends the download.
  std::function<bool(std::string_view chunk)> on_chunk;
};

struct DownloadOutcome {
  enum class Kind {
    Done,       // the whole body is in the file, flushed to the disk
    Status,     // refused answer status (message "HTTP status N")
    Transport,  // no full answer: connection, time limit, size cap (message from http::describe)
    Stopped,    // a hook said no
    Io,         // the file could not be written
  };
  Kind kind = Kind::Done;
  std::string message;
  bool started = false;   // the file was created (it may hold a part of the body)
  bool too_large = false;  // the transport failure was the request's max_body
};

// GET of `request` into `file` (created or truncated once the answer is usable).
DownloadOutcome download_to_file(const http::Client& client, http::Request request, const std::filesystem::path& file,
                                 const DownloadHooks& hooks);

// The length an answer states exactly: a Content-Length of digits only.
std::optional<std::uint64_t> stated_length(const http::Headers& headers);

}  // namespace orv::package
