// Build-time tool: turns every file of the interface's build output into the executable's
// asset table. Each file is compressed as one Brotli stream; the streams go one after the
// other into a blob that the generated source pulls in with .incbin, beside a table of
// {path, content type, offset, size, plain size} sorted by path for lookup.
//   embed_assets <dist folder> <out.cpp> <out.bin>
#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Type {
  const char* ext;
  const char* content_type;
  BrotliEncoderMode mode;
};

constexpr Type kTypes[] = {
    {".html", "text/html; charset=utf-8", BROTLI_MODE_TEXT},
    {".js", "text/javascript; charset=utf-8", BROTLI_MODE_TEXT},
    {".mjs", "text/javascript; charset=utf-8", BROTLI_MODE_TEXT},
    {".css", "text/css; charset=utf-8", BROTLI_MODE_TEXT},
    {".json", "application/json", BROTLI_MODE_TEXT},
    {".svg", "image/svg+xml", BROTLI_MODE_TEXT},
    {".txt", "text/plain; charset=utf-8", BROTLI_MODE_TEXT},
    {".map", "application/json", BROTLI_MODE_TEXT},
    {".woff2", "font/woff2", BROTLI_MODE_FONT},
    {".woff", "font/woff", BROTLI_MODE_FONT},
    {".png", "image/png", BROTLI_MODE_GENERIC},
    {".ico", "image/x-icon", BROTLI_MODE_GENERIC},
    {".webp", "image/webp", BROTLI_MODE_GENERIC},
    {".jpg", "image/jpeg", BROTLI_MODE_GENERIC},
    {".wasm", "application/wasm", BROTLI_MODE_GENERIC},
};

const Type& type_of(const fs::path& p) {
  static const Type other{"", "application/octet-stream", BROTLI_MODE_GENERIC};
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const Type& t : kTypes)
    if (ext == t.ext) return t;
  return other;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string compress(const std::string& plain, BrotliEncoderMode mode) {
  size_t size = BrotliEncoderMaxCompressedSize(plain.size());
  if (size == 0) size = plain.size() + 1024;
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, 22, mode, plain.size(), reinterpret_cast<const uint8_t*>(plain.data()),
                             &size, reinterpret_cast<uint8_t*>(out.data()))) {
    return {};
  }
  out.resize(size);
  return out;
}

// A C++ string literal for a path or type (they are plain ASCII as a rule; anything else
// is escaped byte by byte).
std::string literal(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

bool write_if_changed(const fs::path& p, const std::string& content) {
  if (fs::exists(p) && read_file(p) == content) return true;
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: embed_assets <dist> <out.cpp> <out.bin>\n");
    return 2;
  }
  const fs::path dist = argv[1];
  const fs::path out_cpp = argv[2];
  const fs::path out_bin = argv[3];

  struct Entry {
    std::string path;
    const Type* type;
    std::size_t offset, size, plain;
  };
  std::vector<std::pair<std::string, fs::path>> files;
  for (const auto& e : fs::recursive_directory_iterator(dist)) {
    if (!e.is_regular_file()) continue;
    // Appended to "/" rather than "/" + text: GCC 12 sees an overlap in the insert that
    // the latter makes at the front of a temporary (-Wrestrict), though there is none.
    std::string path = "/";
    path += fs::relative(e.path(), dist).generic_string();
    files.emplace_back(std::move(path), e.path());
  }
  std::sort(files.begin(), files.end());
  if (files.empty() || std::none_of(files.begin(), files.end(), [](auto& f) { return f.first == "/index.html"; })) {
    std::fprintf(stderr, "embed_assets: %s holds no index.html\n", dist.c_str());
    return 1;
  }

  // The blob's path is written into an assembler string as it is.
  if (fs::absolute(out_bin).string().find_first_of("\"\\\n") != std::string::npos) {
    std::fprintf(stderr, "embed_assets: unusable output path %s\n", out_bin.c_str());
    return 1;
  }

  std::string blob;
  std::vector<Entry> entries;
  for (const auto& [path, file] : files) {
    const Type& type = type_of(file);
    const std::string plain = read_file(file);
    const std::string packed = compress(plain, type.mode);
    if (packed.empty()) {
      std::fprintf(stderr, "embed_assets: cannot compress %s\n", file.c_str());
      return 1;
    }
    entries.push_back({path, &type, blob.size(), packed.size(), plain.size()});
    blob += packed;
  }

  std::ostringstream cpp;
  cpp << "// Generated by embed_assets from the interface's build output; do not edit.\n"
      << "#include \"app/assets/asset_table.h\"\n\n"
      << "__asm__(\".section .rodata.orv_ui_assets,\\\"a\\\",@progbits\\n\"\n"
      << "        \".balign 16\\n\"\n"
      << "        \"orv_ui_assets_blob:\\n\"\n"
      << "        \".incbin \\\"" << fs::absolute(out_bin).string() << "\\\"\\n\"\n"
      << "        \".previous\\n\");\n"
      << "extern \"C\" const char orv_ui_assets_blob[] __asm__(\"orv_ui_assets_blob\");\n\n"
      << "namespace orv::assets {\n"
      << "namespace {\n"
      << "const Asset kTable[] = {\n";
  for (const Entry& e : entries) {
    cpp << "    {" << literal(e.path) << ", " << literal(e.type->content_type) << ", std::string_view(orv_ui_assets_blob + "
        << e.offset << ", " << e.size << "), " << e.plain << "},\n";
  }
  cpp << "};\n"
      << "}  // namespace\n\n"
      << "std::span<const Asset> asset_table() { return kTable; }\n\n"
      << "}  // namespace orv::assets\n";

  if (!write_if_changed(out_bin, blob) || !write_if_changed(out_cpp, cpp.str())) {
    std::fprintf(stderr, "embed_assets: cannot write the table\n");
    return 1;
  }
  std::printf("embed_assets: %zu files, %zu bytes stored\n", entries.size(), blob.size());
  return 0;
}
