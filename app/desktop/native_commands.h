#pragma once
// The framework's own commands that the interface sends ("plugin:app|version",
// "plugin:dialog|save", "plugin:fs|write_file", "plugin:opener|open_url", the window's
// show and theme), answered natively on the GTK thread.
#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/app.h"
#include "core/json.h"

namespace orv::desktop {

// ok: the value is the answer; not ok: the value is the error (a text).
using Reply = std::function<void(bool ok, OJson value)>;

// True for http, https and mailto addresses: the only ones handed to the system.
bool is_external_address(std::string_view url);

// Opens the address with the system's handler (xdg-open); false when it could not start.
// `opened`, when given, hears later whether the handler took the address (it exits 0).
bool open_external(const std::string& url, std::function<void(bool)> opened = nullptr);

// Where the save dialog opens when the interface names no folder: the folder of the last
// file saved in this run, else the user's documents folder, else the home folder.
std::filesystem::path save_folder(const std::filesystem::path& last_saved);

// Paints the window as the start-up screen's background in the theme: between the window's
// showing and the page's first frame in it (up to seconds on a first start) the window
// itself is what the user sees.
void paint_start_screen_background(GtkWindow* window, bool dark);

class NativeCommands {
 public:
  NativeCommands(App& app, GtkWindow* window) : app_(app), window_(window) {}

  // Answers `name` when it is one of the framework's JSON commands; false otherwise.
  bool handle(const std::string& name, const Json& args, Reply reply);

  // "plugin:fs|write_file": the bytes arrive as a raw body. Only a path that the save
  // dialog gave in this run may be written: the page can never pick a file by itself.
  void write_file(const std::string& path, std::string_view bytes, Reply reply);

  // "plugin:window|print_pdf": the PDF's bytes as a raw body, printed natively.
  void print(std::string bytes, const std::string& title, Reply reply);

 private:
  void save_dialog(const Json& options, Reply reply);
  void set_theme(const Json& value, Reply reply);

  App& app_;
  GtkWindow* window_;
  std::set<std::string> chosen_paths_;
  std::filesystem::path last_folder_;
  std::optional<bool> desktop_prefers_dark_;
};

}  // namespace orv::desktop
