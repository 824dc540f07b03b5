#include "app/engine/engine_paths.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include "app/app.h"

namespace orv::engine {
namespace {

std::mutex path_mu;
std::optional<std::string> installed_path;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

Result<std::filesystem::path> engine_dir(const App& app) {
  auto base = app.local_data_dir();
  if (!base.ok()) {
    std::fprintf(stderr, "[engine] app_local_data_dir: %s\n", to_diagnostic(base.error()).c_str());
    return base.error();
  }
  return *base / kEngineFolderName;
}

void set_installed_engine_path(std::string path) {
  std::lock_guard lock(path_mu);
  if (!installed_path) installed_path = std::move(path);
}

std::optional<std::string> installed_engine_path() {
  std::lock_guard lock(path_mu);
  return installed_path;
}

std::optional<std::filesystem::path> resolved_engine_path() {
  if (const char* env = std::getenv("SCHEDULER_EXE_PATH"); env && *env) return std::filesystem::path(env);
  if (auto p = installed_engine_path()) return std::filesystem::path(*p);
  return std::nullopt;
}

bool engine_installed() {
  auto p = resolved_engine_path();
  std::error_code ec;
  return p && std::filesystem::exists(*p, ec);
}

std::optional<std::string> read_installed_engine_version(const App& app) {
  auto dir = app.local_data_dir();
  if (!dir.ok()) return std::nullopt;
  std::ifstream in(*dir / kEngineFolderName / ".version", std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  std::size_t b = 0, e = text.size();
  while (b < e && is_blank(text[b])) ++b;
  while (e > b && is_blank(text[e - 1])) --e;
  if (b == e) return std::nullopt;
  return text.substr(b, e - b);
}

}  // namespace orv::engine
