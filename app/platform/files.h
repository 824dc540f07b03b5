#pragma once
#include <filesystem>
#include <string_view>

#include "core/result.h"

namespace orv::platform {

// Replaces the file's content as a whole: the text goes to a new file beside it, which is
// flushed to disk and then renamed over the target, so a reader sees the old content or
// the new one, never a part. Missing parent folders are created.
Status write_file_atomically(const std::filesystem::path& target, std::string_view content);

}  // namespace orv::platform
