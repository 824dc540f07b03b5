// The program run from the build folder, its window as task bars and window lists see it
// on the X server: with the program's own icon (the property they read, _NET_WM_ICON), not
// the toolkit's generic one; and its data folder kept from others from the first run on,
// the socket a second start calls it by and what WebKit writes there included.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/db/paths.h"
#include "desktop/window_run.h"
#include "support/app_fixture.h"
#include "support/hang_guard.h"
#include "support/private_modes.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

struct Icon {
  unsigned long width = 0, height = 0;
  std::vector<std::uint32_t> argb;  // row by row, alpha in the top byte
  bool operator==(const Icon&) const = default;
};

// The icons of a window's _NET_WM_ICON: width, height and the pixels, one after another.
std::vector<Icon> icons_of(Display* x, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<Icon> icons;
  if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_ICON", False), 0, 1L << 24, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) != Success || !data)
    return icons;
  // Xlib hands 32-bit items as longs.
  const auto* items = reinterpret_cast<const unsigned long*>(data);
  for (unsigned long at = 0; format == 32 && at + 2 <= count;) {
    Icon icon{items[at], items[at + 1], {}};
    at += 2;
    if (icon.width * icon.height > count - at) break;
    for (unsigned long i = 0; i < icon.width * icon.height; ++i) icon.argb.push_back(static_cast<std::uint32_t>(items[at + i]));
    at += icon.width * icon.height;
    icons.push_back(std::move(icon));
  }
  XFree(data);
  return icons;
}

std::optional<unsigned long> cardinal_of(Display* x, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<unsigned long> value;
  if (XGetWindowProperty(x, window, XInternAtom(x, name, False), 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success && data && count == 1)
    value = *reinterpret_cast<const unsigned long*>(data);
  if (data) XFree(data);
  return value;
}

std::string title_of(Display* x, Window window) {
  XTextProperty text{};
  std::string title;
  if (XGetWMName(x, window, &text) && text.value) title.assign(reinterpret_cast<const char*>(text.value), text.nitems);
  if (text.value) XFree(text.value);
  return title;
}

// Other tests' windows on the shared display come and go between listing the windows and
// reading one: a request about a window gone since fails, and is read as "not this one",
// instead of Xlib's default, which ends the process.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

// The shown top-level window of process `pid` once the program has titled it, if any.
std::optional<Window> shown_window_of(Display* x, pid_t pid) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  std::optional<Window> found;
  if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &n)) return found;
  for (unsigned int i = 0; i < n && !found; ++i) {
    XWindowAttributes attributes{};
    if (cardinal_of(x, children[i], "_NET_WM_PID") == static_cast<unsigned long>(pid) &&
        XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable &&
        title_of(x, children[i]).starts_with("BRENU Orvanta - v"))
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

// The icon of `size` pixels that the build lays out for its program, as the X server holds one.
Icon built_icon(int size) {
  const fs::path file = fs::path(ORVANTA_EXE).parent_path().parent_path() / "share/icons/hicolor" /
                        (std::to_string(size) + "x" + std::to_string(size)) / "apps/brenu-orvanta.png";
  Icon icon;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(file.c_str(), nullptr);
  if (!pixbuf) return icon;
  icon.width = static_cast<unsigned long>(gdk_pixbuf_get_width(pixbuf));
  icon.height = static_cast<unsigned long>(gdk_pixbuf_get_height(pixbuf));
  const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  for (unsigned long y = 0; y < icon.height; ++y)
    for (unsigned long x = 0; x < icon.width; ++x) {
      const guchar* p = pixels + y * stride + x * channels;
      const std::uint32_t alpha = channels == 4 ? p[3] : 0xff;
      icon.argb.push_back(alpha << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    }
  g_object_unref(pixbuf);
  return icon;
}

TEST(WindowIcon, TheWindowShowsTheProgramsOwnIconAndKeepsItsDataFromOthers) {
  ASSERT_FALSE(test::shared_display().name().empty()) << "Xvfb did not start";
  Display* x = XOpenDisplay(test::shared_display().name().c_str());
  ASSERT_NE(x, nullptr);
  const XErrorHandler handler_before = XSetErrorHandler(ignore_errors);
  test::TempDir dir;
  pid_t pid = 0;
  {
    test::UsualUmask umask;
    pid = test::start_program(test::shared_display().name(), dir.path());
  }
  ASSERT_GT(pid, 0);
  std::optional<Window> window;
  EXPECT_TRUE(test::eventually([&] { return (window = shown_window_of(x, pid)).has_value(); }));
  std::vector<Icon> icons = window ? icons_of(x, *window) : std::vector<Icon>{};
  const fs::path folder = dir.path() / db::kAppFolderName;
  // WebKit's own files of a first run, made after the program had opened its database.
  EXPECT_TRUE(test::eventually([&] { return fs::exists(folder / "webview" / "cache" / "hsts-storage.sqlite"); }));
  const unsigned socket_mode = test::mode_of(folder / "window.socket");
  const std::vector<std::string> open = test::not_private(folder);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  XCloseDisplay(x);
  XSetErrorHandler(handler_before);

  EXPECT_EQ(socket_mode, 0600u);
  EXPECT_EQ(open, std::vector<std::string>{});
  std::vector<std::string> sizes;
  for (const Icon& icon : icons) sizes.push_back(std::to_string(icon.width) + "x" + std::to_string(icon.height));
  ASSERT_FALSE(icons.empty()) << "the window names no icon";
  for (int size : {32, 48, 256}) {
    const Icon built = built_icon(size);
    ASSERT_EQ(built.width, static_cast<unsigned long>(size));
    EXPECT_NE(std::find(icons.begin(), icons.end(), built), icons.end())
        << "no icon of the window is the program's of " << size << " px; it has " << testing::PrintToString(sizes);
  }
}

}  // namespace
}  // namespace orv
