#pragma once
// The folder a package is unpacked into before it is put in place. It is removed however
// the install ends: a refused package (an archive that unpacks to a gigabyte, say) must
// not keep its space until the next install, and a folder left by an install that was
// killed goes too. A successful install has renamed its content into place by then, so
// there is nothing left to remove.
#include <filesystem>
#include <system_error>
#include <utility>

namespace orv::package {

class ScratchFolder {
 public:
  explicit ScratchFolder(std::filesystem::path path) : path_(std::move(path)) { remove(); }
  ~ScratchFolder() { remove(); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  void remove() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path path_;
};

}  // namespace orv::package
