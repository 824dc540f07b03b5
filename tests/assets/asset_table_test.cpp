// The asset table against the files it was built from: the interface's build output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "app/assets/asset_table.h"

namespace fs = std::filesystem;
using namespace orv::assets;

namespace {

// Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparison needs.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A failed decompression is reported with the asset's path and gives an empty string, so the
// calling test carries on.
std::string plain(const Asset& a) {
  auto r = decompress(a);
  EXPECT_TRUE(r.ok()) << a.path;
  return r.ok() ? *r : std::string();
}

}  // namespace

// Compares in both directions: the loop finds files that the table lacks or holds differently, and
// the comparison of the two sets finds entries whose file is gone.
TEST(AssetTable, HoldsEveryOutputFileByteForByte) {
  const fs::path dist = ORVANTA_UI_DIST;
  std::set<std::string> on_disk;
  for (const auto& e : fs::recursive_directory_iterator(dist)) {
    if (!e.is_regular_file()) continue;
    // Table paths start with a slash and use forward slashes, so dist/assets/a.js is looked up as
    // "/assets/a.js".
    const std::string path = "/" + fs::relative(e.path(), dist).generic_string();
    on_disk.insert(path);
    const Asset* a = find_asset(path);
    ASSERT_NE(a, nullptr) << path;
    EXPECT_EQ(plain(*a), read_file(e.path())) << path;
    EXPECT_EQ(a->plain_size, fs::file_size(e.path())) << path;
  }
  std::set<std::string> in_table;
  for (const Asset& a : asset_table()) in_table.insert(std::string(a.path));
  EXPECT_EQ(in_table, on_disk);
  EXPECT_TRUE(std::is_sorted(asset_table().begin(), asset_table().end(),
                             [](const Asset& x, const Asset& y) { return x.path < y.path; }));
}

TEST(AssetTable, EntryPageNamesOnlyFilesOfTheTable) {
  const Asset* index = find_asset("/index.html");
  ASSERT_NE(index, nullptr);
  const std::string html = plain(*index);
  for (const char* attr : {"src=\"", "href=\""}) {
    // Each round cuts out the text between the attribute's opening quote and the next one: for
    // src="/a.js" `start` lies five characters after `pos` and `ref` is "/a.js".
    for (auto pos = html.find(attr); pos != std::string::npos; pos = html.find(attr, pos + 1)) {
      const auto start = pos + std::char_traits<char>::length(attr);
      const std::string ref = html.substr(start, html.find('"', start) - start);
      // Only addresses from the site's root can be table entries; others are passed over.
      if (ref.starts_with("/")) {
        EXPECT_NE(find_asset(ref), nullptr) << ref;
      }
    }
  }
  EXPECT_NE(html.find("<div id=\"root\"></div>"), std::string::npos);
}

// The query and the fragment are cut off before the lookup; the rest must match exactly, including
// case and slashes. "/" finds nothing here, since falling back to the entry page is
// resolve_request's work.
TEST(AssetTable, LooksUpByExactPath) {
  struct Case {
    const char* path;
    const char* found;  // null: not in the table
  };
  const Case cases[] = {
      {"/favicon.svg", "/favicon.svg"},
      {"/favicon.svg?v=1", "/favicon.svg"},
      {"/favicon.svg#x", "/favicon.svg"},
      {"/index.html", "/index.html"},
      {"/FAVICON.SVG", nullptr},
      {"favicon.svg", nullptr},
      {"/favicon.svg/", nullptr},
      {"/assets/", nullptr},
      {"/", nullptr},
      {"", nullptr},
      {"/../favicon.svg", nullptr},
  };
  for (const Case& c : cases) {
    const Asset* a = find_asset(c.path);
    if (c.found == nullptr) {
      EXPECT_EQ(a, nullptr) << c.path;
    } else {
      ASSERT_NE(a, nullptr) << c.path;
      EXPECT_EQ(a->path, c.found);
    }
  }
}

// A path that is no asset gets the entry page only if it looks like a page of the interface.
// Anything under /assets/ and a last part with a dot count as missing files, so "/schedules/v1.2"
// gives 404 too, as does a path without its leading slash.
TEST(AssetTable, AnswersRouterAddressesWithTheEntryPage) {
  struct Case {
    const char* path;
    const char* answer;  // null: 404
  };
  const Case cases[] = {
      {"/", "/index.html"},
      {"/?token=abc", "/index.html"},
      {"/teachers", "/index.html"},
      {"/schedules/12/print?kind=hand", "/index.html"},
      {"/lesson-planning?focus=all", "/index.html"},
      {"/logo.svg", "/logo.svg"},
      {"/missing.js", nullptr},
      {"/assets/index-00000000.js", nullptr},
      {"/assets/whatever", nullptr},
      {"/schedules/v1.2", nullptr},
      {"relative", nullptr},
  };
  for (const Case& c : cases) {
    const Asset* a = resolve_request(c.path);
    if (c.answer == nullptr) {
      EXPECT_EQ(a, nullptr) << c.path;
    } else {
      ASSERT_NE(a, nullptr) << c.path;
      EXPECT_EQ(a->path, c.answer) << c.path;
    }
  }
}

TEST(AssetTable, GivesContentTypesAndCaching) {
  const std::pair<std::string_view, std::string_view> types[] = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},   {".woff2", "font/woff2"},
      {".svg", "image/svg+xml"},             {".png", "image/png"},
      {".ico", "image/x-icon"},
  };
  for (const Asset& a : asset_table()) {
    for (const auto& [ext, type] : types) {
      // An asset with an extension outside the list passes unchecked.
      if (a.path.ends_with(ext)) {
        EXPECT_EQ(a.content_type, type) << a.path;
      }
    }
    // Files under /assets/ may be kept for 31536000 seconds, 365 days, without asking again; the
    // others, the entry page among them, must be revalidated at each use.
    EXPECT_EQ(cache_control(a), a.path.starts_with("/assets/") ? "public, max-age=31536000, immutable" : "no-cache")
        << a.path;
  }
  // The interface needs at least its entry page, one script, one style sheet and the font.
  int scripts = 0, styles = 0, fonts = 0;
  for (const Asset& a : asset_table()) {
    scripts += a.path.ends_with(".js");
    styles += a.path.ends_with(".css");
    fonts += a.path.ends_with(".woff2");
  }
  EXPECT_GE(scripts, 1);
  // Exact counts, unlike the scripts': a build that splits its styles or adds a font file has to
  // change these numbers.
  EXPECT_EQ(styles, 1);
  EXPECT_EQ(fonts, 7);
}

TEST(AssetTable, RefusesACorruptStream) {
  const Asset* a = find_asset("/index.html");
  ASSERT_NE(a, nullptr);
  Asset broken = *a;
  // Half a stream ends before its data is complete, which must be an error and not a shortened
  // page.
  broken.brotli = a->brotli.substr(0, a->brotli.size() / 2);
  EXPECT_FALSE(decompress(broken).ok());
  Asset wrong_size = *a;
  // Here the stream is whole and only the stated size is one byte too small, so decompress has to
  // hold the result against plain_size.
  wrong_size.plain_size = a->plain_size - 1;
  EXPECT_FALSE(decompress(wrong_size).ok());
}

// The coding's name must match as a whole word in either case, so "brotli" and "x-br" don't count.
// A weight of zero, however it is written, refuses it, while any other weight listed here accepts
// it.
TEST(AssetTable, ReadsAcceptEncoding) {
  struct Case {
    const char* header;
    bool br;
  };
  const Case cases[] = {
      {"gzip, deflate, br, zstd", true}, {"br", true},        {"BR", true},          {"gzip", false},
      {"", false},                       {"br;q=0", false},   {"br; q=0.000", false}, {"br;q=0.5", true},
      {"gzip;q=1.0, br;q=1", true},      {"brotli", false},   {"x-br", false},       {" br ", true},
  };
  for (const Case& c : cases) EXPECT_EQ(accepts_brotli(c.header), c.br) << c.header;
}
