// The window's own rules, in the real window: what a frame may load and what goes to the
// system's handler, printing one sheet a PDF page under automation, a save under
// automation, no page process left after closing, a second start raising the first, and
// the window's colour before the page draws.
#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/db/paths.h"
#include "core/json.h"
#include "desktop/window_run.h"
#include "support/app_fixture.h"
#include "support/build_paths.h"

namespace orv {
namespace {

using test::run_steps;
using test::script;
using test::wait_until;
using test::WindowStep;

// A stand-in for xdg-open on PATH that notes every address it is given.
class RecordingOpener {
 public:
  explicit RecordingOpener(const test::TempDir& dir) : bin_(dir.path() / "opener-bin"), log_(dir.path() / "opened.txt") {
    std::filesystem::create_directories(bin_);
    test::write_file(bin_ / "xdg-open", "#!/bin/sh\necho \"$1\" >> '" + log_.string() + "'\n");
    std::filesystem::permissions(bin_ / "xdg-open", std::filesystem::perms::owner_all);
    path_before_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin_.string() + ":" + path_before_).c_str(), 1);
  }
  ~RecordingOpener() { setenv("PATH", path_before_.c_str(), 1); }
  std::string opened() const { return std::filesystem::exists(log_) ? test::read_file(log_) : ""; }

 private:
  std::filesystem::path bin_, log_;
  std::string path_before_;
};

// The player's address as the interface names it, so that the two cannot part.
std::string player_address() {
  const std::string links = test::read_file(std::filesystem::path(ORVANTA_SOURCE_DIR) / "ui/lib/links.ts");
  std::smatch m;
  if (!std::regex_search(links, m, std::regex("VIDEO_EMBED_BASE = \"([^\"]+)\""))) return "";
  return m[1];
}

TEST(WindowRules, FramesLoadOnlyTheInterfaceItsOwnDocumentsAndTheVideoPlayer) {
  ASSERT_FALSE(test::shared_display().name().empty()) << "Xvfb did not start";
  test::TempDir dir;
  RecordingOpener opener(dir);
  const std::string player = player_address() + "dQw4w9WgXcQ?rel=0";
  ASSERT_NE(player, "dQw4w9WgXcQ?rel=0");

  // Each frame in turn, then one to a last outside address: once the system has been
  // handed that one, the window has decided on every frame before it.
  const std::string frames =
      "const cases = {own: 'orvanta://app/logo.svg',"
      " blob: URL.createObjectURL(new Blob(['<p>made here</p>'], {type: 'text/html'})),"
      " player: '" + player + "', http: 'http://example.invalid/frame', data: 'data:text/html,<p>data</p>',"
      " file: 'file:///etc/hostname', last: 'https://last.invalid/'};"
      "const loads = [];"
      "for (const [name, src] of Object.entries(cases)) {"
      "  const f = document.createElement('iframe'); f.dataset.case = name; f.src = src;"
      "  if (name === 'own' || name === 'blob') loads.push(new Promise((r) => f.addEventListener('load', r)));"
      "  document.body.appendChild(f);"
      "}"
      "await Promise.all(loads); return true";
  // What each frame holds: its document's address where the page may read it, "other"
  // where it went somewhere the page cannot see into.
  const std::string read_frames =
      "const out = {};"
      "for (const f of document.querySelectorAll('iframe[data-case]')) {"
      "  let at; try { at = f.contentDocument ? f.contentDocument.URL : 'other'; } catch { at = 'other'; }"
      "  out[f.dataset.case] = at; f.remove();"
      "}"
      "return out";
  // The main frame keeps the interface, whatever the page asks.
  const std::string leave =
      "location.href = URL.createObjectURL(new Blob(['<p>away</p>'], {type: 'text/html'}));"
      "const f = document.createElement('iframe'); f.src = 'https://after.invalid/'; document.body.appendChild(f);"
      "return true";
  auto handed = [&](const char* address) {
    return wait_until([&opener, address] { return opener.opened().find(address) != std::string::npos; });
  };
  const test::RunResult run = run_steps(dir,
                                        {script(frames), handed("https://last.invalid/"), script(read_frames),
                                         script(leave), handed("https://after.invalid/"),
                                         script("return location.href")},
                                        "");
  ASSERT_EQ(run.answers.size(), 6u);
  const Json frames_seen = Json::parse(run.answers[2]);
  EXPECT_EQ(frames_seen["own"], "orvanta://app/logo.svg");
  EXPECT_TRUE(frames_seen["blob"].get<std::string>().starts_with("blob:orvanta://app/")) << frames_seen;
  // The player (no network here) and a file (refused by the engine itself for a page not
  // from a file) are not seen into; an outside page and a data document stay blank.
  for (const char* refused : {"http", "data"}) EXPECT_EQ(frames_seen[refused], "about:blank") << refused;
  EXPECT_EQ(run.answers[5], R"("orvanta://app/")");

  std::set<std::string> opened;
  std::istringstream lines(opener.opened());
  for (std::string line; std::getline(lines, line);) opened.insert(line);
  EXPECT_EQ(opened, (std::set<std::string>{"http://example.invalid/frame", "https://last.invalid/",
                                           "https://after.invalid/"}))
      << "only outside addresses go to the system, the player never";
}

// A PDF of three pages, each of its own size: A4 upright, A4 on its side, A5 upright.
std::string three_page_pdf() {
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      [](void* out, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes, 595, 842);
  cairo_t* cr = cairo_create(surface);
  const double sizes[3][2] = {{595, 842}, {842, 595}, {420, 595}};
  for (const auto& size : sizes) {
    cairo_pdf_surface_set_size(surface, size[0], size[1]);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 40, 40, 100, 100);
    cairo_fill(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return bytes;
}

// "Page    2 size: 841.89 x 595.276 pts (A4)" as {842, 595}, for every page.
std::vector<std::pair<long, long>> page_sizes(const std::filesystem::path& pdf) {
  const std::string command = "pdfinfo -f 1 -l 99 '" + pdf.string() + "' 2>&1";
  std::string text;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) text.append(buf, n);
    pclose(p);
  }
  std::vector<std::pair<long, long>> sizes;
  const std::regex line(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
  for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it)
    sizes.emplace_back(std::lround(std::stod((*it)[1])), std::lround(std::stod((*it)[2])));
  return sizes;
}

TEST(WindowRules, UnderAutomationSavingAndPrintingWaitForNobody) {
  ASSERT_FALSE(test::shared_display().name().empty()) << "Xvfb did not start";
  test::TempDir dir;
  const auto folder = dir.path() / "automation";
  std::filesystem::create_directories(folder);
  setenv("ORVANTA_AUTOMATION_FOLDER", folder.c_str(), 1);

  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(three_page_pdf().data()), three_page_pdf().size());
  const std::string pdf64 = encoded;
  g_free(encoded);
  const std::string print =
      "const bytes = Uint8Array.from(atob('" + pdf64 + "'), (c) => c.charCodeAt(0));"
      "const r = await fetch('/__ipc/' + encodeURIComponent('plugin:window|print_pdf'), {method: 'POST', body: bytes});"
      "return await r.json()";
  const std::string save =
      "const path = (await window.webkit.messageHandlers.ipc.postMessage({cmd: 'plugin:dialog|save',"
      " args: {options: {defaultPath: 'Sınıf_el_programlari.pdf', title: 'Farklı kaydet'}}})).ok;"
      "const r = await fetch('/__ipc/' + encodeURIComponent('plugin:fs|write_file'), {method: 'POST',"
      " body: new Uint8Array([37, 80, 68, 70]), headers: {path: encodeURIComponent(path), options: '{}'}});"
      "return [path, await r.json()]";
  // Printed in the dark theme, as a user of it would.
  const std::string dark =
      "return await window.webkit.messageHandlers.ipc.postMessage({cmd: 'plugin:window|set_theme', args: {value: 'dark'}})";
  test::RunSetup setup;
  setup.argv = {"brenu-orvanta", "--automation"};
  const test::RunResult run = run_steps(dir, {script(dark), script(print), script(print), script(save)}, "", setup);
  unsetenv("ORVANTA_AUTOMATION_FOLDER");
  ASSERT_EQ(run.answers.size(), 4u);
  EXPECT_EQ(run.answers[1], R"({"ok":null})");
  EXPECT_EQ(run.answers[2], R"({"ok":null})");
  const std::vector<std::pair<long, long>> asked = {{595, 842}, {842, 595}, {420, 595}};
  EXPECT_EQ(page_sizes(folder / "print-1.pdf"), asked) << "one sheet a page, each as the page asks";
  EXPECT_EQ(page_sizes(folder / "print-2.pdf"), asked);
  const Json saved = Json::parse(run.answers[3]);
  const std::string expected_file = (folder / "Sınıf_el_programlari.pdf").string();
  EXPECT_EQ(saved, Json::array({expected_file, Json{{"ok", nullptr}}}));
  EXPECT_EQ(test::read_file(expected_file), "%PDF");
}

// The web processes this process started, by their ids.
std::set<int> web_processes() {
  std::set<int> out;
  const std::string parent = std::to_string(getpid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // pid (comm) state ppid ...
    const auto close = line.rfind(')');
    if (close == std::string::npos || line.find("(WebKitWebProces") == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state, ppid;
    rest >> state >> ppid;
    if (ppid == parent && state != "Z") out.insert(std::stoi(name));
  }
  return out;
}

bool running(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto close = line.rfind(')');
  return close != std::string::npos && line.substr(close + 2, 1) != "Z";
}

TEST(WindowRules, ClosingTheWindowEndsAPageStuckInAScript) {
  ASSERT_FALSE(test::shared_display().name().empty()) << "Xvfb did not start";
  test::TempDir dir;
  std::set<int> seen;
  // The page is set spinning and never answers; the window goes on without waiting for it.
  WindowStep freeze = [&seen](desktop::WindowProbe& probe, std::function<void(std::string)> done) {
    seen = web_processes();
    probe.run_script("for (;;) {}", [](std::string) {});
    done(std::to_string(seen.size()));
  };
  const test::RunResult run = run_steps(dir, {freeze}, "");
  ASSERT_EQ(run.answers.size(), 1u);
  ASSERT_FALSE(seen.empty()) << "no page process found";
  // Within the hang guard: one that is still running by then stays for good.
  const bool gone = test::eventually([&] { return std::none_of(seen.begin(), seen.end(), running); });
  EXPECT_TRUE(gone) << "a page process runs on after the window has closed";
  for (int pid : seen)
    if (running(pid)) kill(pid, SIGKILL);
}

TEST(WindowRules, ASecondStartRaisesTheRunningWindowAndEnds) {
  ASSERT_FALSE(test::shared_display().name().empty()) << "Xvfb did not start";
  test::TempDir dir;
  struct Second {
    int status = -1;
    std::string stderr_text;
  } second;
  const auto err = dir.path() / "second.err";
  // The same data folder as the program finds it under XDG_DATA_HOME.
  WindowStep start_again = [&](desktop::WindowProbe&, std::function<void(std::string)> done) {
    const pid_t pid = test::start_program(test::shared_display().name(), dir.path(), err);
    if (pid <= 0) return done("not started");
    // The window's loop goes on while the second start asks it.
    struct Wait {
      Second* second;
      std::filesystem::path err;
      std::function<void(std::string)> done;
    };
    g_child_watch_add_full(
        G_PRIORITY_DEFAULT, pid,
        [](GPid p, gint status, gpointer data) {
          auto* w = static_cast<Wait*>(data);
          g_spawn_close_pid(p);
          w->second->status = status;
          w->second->stderr_text = test::read_file(w->err);
          w->done("ended");
        },
        new Wait{&second, err, std::move(done)}, [](gpointer data) { delete static_cast<Wait*>(data); });
  };
  test::RunSetup setup;
  setup.data_dir = dir.path() / db::kAppFolderName;
  const test::RunResult run = run_steps(dir, {start_again}, "", setup);
  ASSERT_EQ(run.answers, std::vector<std::string>{"ended"});
  EXPECT_TRUE(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 0) << second.status;
  EXPECT_EQ(second.stderr_text, "");
  EXPECT_TRUE(run.visible);
  EXPECT_EQ(run.exit_code, 0);
}

// Between its showing and the page's first frame in it the window itself is seen: it has
// the start-up screen's colour in the theme, never the toolkit's grey.
TEST(WindowRules, TheWindowHasTheStartScreensColourBeforeThePageDraws) {
  ASSERT_FALSE(test::shared_display().name().empty()) << "Xvfb did not start";
  test::TempDir dir;
  WindowStep colour = [](desktop::WindowProbe&, std::function<void(std::string)> done) {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* main = nullptr;
    for (GList* l = windows; l; l = l->next)
      if (std::string_view(gtk_widget_get_name(GTK_WIDGET(l->data))) == "main") main = GTK_WIDGET(l->data);
    g_list_free(windows);
    if (!main) return done("no window");
    GtkStyleContext* style = gtk_widget_get_style_context(main);
    GdkRGBA* rgba = nullptr;
    gtk_style_context_get(style, gtk_style_context_get_state(style), "background-color", &rgba, nullptr);
    const std::string text = rgba ? gdk_rgba_to_string(rgba) : "none";
    if (rgba) gdk_rgba_free(rgba);
    done(text);
  };
  auto theme = [](const char* value) {
    return script(std::string("return await window.webkit.messageHandlers.ipc.postMessage({cmd: 'plugin:window|set_theme',"
                              " args: {value: ") + value + "}})");
  };
  const test::RunResult run = run_steps(dir, {theme("'light'"), colour, theme("'dark'"), colour, theme("'light'"), colour}, "");
  ASSERT_EQ(run.answers.size(), 6u);
  EXPECT_EQ(run.answers[1], "rgb(255,255,255)");
  EXPECT_EQ(run.answers[3], "rgb(13,15,20)");
  EXPECT_EQ(run.answers[5], "rgb(255,255,255)");
}

}  // namespace
}  // namespace orv
