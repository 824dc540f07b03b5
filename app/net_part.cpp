#include "app/net_part.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "app/platform/program_files.h"

// Defined only where the part's objects are linked in; the program itself finds it null.
extern "C" const orv::NetPart* orv_net_part() __attribute__((weak));

namespace orv {
namespace {

http::Outcome send_nothing(const http::ClientOptions&, const http::Request&) {
  return http::TransportError{http::TransportError::Kind::Other, "the network part cannot be loaded"};
}
std::optional<http::UrlParts> parse_nothing(std::string_view) { return std::nullopt; }
bool store_nothing(const char*, const std::string&) { return false; }
std::optional<std::string> find_nothing(const char*) { return std::nullopt; }
void clear_nothing(const char*) {}

constexpr NetPart kMissingPart{send_nothing, parse_nothing, store_nothing, find_nothing, clear_nothing};

const NetPart* load_part() {
  if (orv_net_part) return orv_net_part();
  const std::filesystem::path file = platform::program_part_file(kNetPartFile);
  if (file.empty()) {
    std::fprintf(stderr, "cannot load the network part: the program's own path is unknown\n");
    return &kMissingPart;
  }
  // Kept loaded to the end: libcurl and GLib keep threads and state of their own.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "cannot load the network part: %s\n", dlerror());
    return &kMissingPart;
  }
  auto entry = reinterpret_cast<NetPartEntry>(dlsym(handle, kNetPartEntry));
  if (!entry) {
    std::fprintf(stderr, "cannot load the network part: %s has no entry %s\n", file.c_str(), kNetPartEntry);
    return &kMissingPart;
  }
  return entry();
}

}  // namespace

const NetPart& net_part() {
  static const NetPart* part = load_part();
  return *part;
}

}  // namespace orv
