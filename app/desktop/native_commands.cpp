/*
 * Answers the interface's requests for the desktop: theme, external addresses, the save dialog,
 * file writing and printing. handle picks the JSON commands by name, while write_file and print
 * are called directly with raw bytes. Saving takes two steps that share chosen_paths_: the dialog
 * records the path the user accepted, and write_file refuses a path that is not recorded there.
 * Replies may come after the call has returned, from a dialog, a child process or a print job, so
 * the callbacks keep their own copy of the reply.
 */
#include "app/desktop/native_commands.h"

#include <sys/wait.h>

#include <filesystem>

#include <fmt/core.h>

#include "app/desktop/automation.h"
#include "app/desktop/pdf_print.h"
#include "app/engine/child_process.h"
#include "app/platform/file_modes.h"
#include "core/durable_files.h"

namespace orv::desktop {
namespace {

// Reads a text that the page may have left out: a value that is no object, a missing key and a
// value of another type all give the empty string, so callers need only test for empty.
std::string text_of(const Json& v, const char* key) {
  if (!v.is_object()) return {};
  auto it = v.find(key);
  return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// What the save dialog needs once save_dialog has returned. The two pointers lead into the
// NativeCommands object, which must therefore outlive an open dialog.
struct DialogState {
  Reply reply;
  std::set<std::string>* chosen;
  std::filesystem::path* last_folder;
};

}  // namespace

bool is_external_address(std::string_view url) {
  auto lower_starts = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (g_ascii_tolower(url[i]) != prefix[i]) return false;
    return true;
  };
  return lower_starts("http://") || lower_starts("https://") || lower_starts("mailto:");
}

bool open_external(const std::string& url, std::function<void(bool)> opened) {
  // On both early returns `opened` is never called, so the caller has to report a false result
  // itself.
  if (!is_external_address(url)) return false;
  const std::optional<pid_t> pid = engine::start_detached("xdg-open", {url});
  if (!pid) return false;
  // Reaped by the loop; the handler usually hands over and exits at once, and says by its
  // exit status whether a browser or mail program took the address.
  using Opened = std::function<void(bool)>;
  // GLib must be the only one to wait for this child, or the exit status is lost. The callback is
  // moved to the heap because it outlives this call, and the destroy function frees it when the
  // watch is removed.
  g_child_watch_add_full(
      G_PRIORITY_DEFAULT, *pid,
      [](GPid p, gint status, gpointer data) {
        g_spawn_close_pid(p);
        auto* opened = static_cast<Opened*>(data);
        if (*opened) (*opened)(g_spawn_check_wait_status(status, nullptr));
      },
      new Opened(std::move(opened)), [](gpointer data) { delete static_cast<Opened*>(data); });
  return true;
}

std::filesystem::path save_folder(const std::filesystem::path& last_saved) {
  // The folder of the last save may have been deleted or unmounted since, so it is checked again
  // each time.
  if (!last_saved.empty() && std::filesystem::is_directory(last_saved)) return last_saved;
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  if (documents && std::filesystem::is_directory(documents)) return documents;
  return g_get_home_dir();
}

// The result says only whether the name is known here. A known command that fails still returns
// true and reports the failure through `reply`.
bool NativeCommands::handle(const std::string& name, const Json& args, Reply reply) {
  if (name == "plugin:app|version") {
    reply(true, OJson(app_.version()));
  } else if (name == "plugin:window|show") {
    gtk_widget_show(GTK_WIDGET(window_));
    gtk_window_present(window_);
    reply(true, nullptr);
  } else if (name == "plugin:window|set_theme") {
    set_theme(args.is_object() && args.contains("value") ? args["value"] : Json(nullptr), std::move(reply));
  } else if (name == "plugin:opener|open_url") {
    const std::string url = text_of(args, "url");
    // Holds a copy of the address, as the message may be needed after this function has returned.
    auto cannot_open = [url] { return OJson(fmt::format("cannot open `{}`", url)); };
    // Just one of the two error replies can happen: the inner one when the handler started and
    // then failed, the outer one when it was refused or did not start.
    if (!open_external(url, [reply, cannot_open](bool opened) {
          if (opened) reply(true, nullptr);
          else reply(false, cannot_open());
        }))
      reply(false, cannot_open());
  } else if (name == "plugin:dialog|save") {
    save_dialog(args.is_object() && args.contains("options") ? args["options"] : Json::object(), std::move(reply));
  } else {
    return false;
  }
  return true;
}

void paint_start_screen_background(GtkWindow* window, bool dark) {
  // Each provider is built on first use and kept for the life of the process, so switching themes
  // back and forth parses each style sheet once.
  static GtkCssProvider* light = nullptr;
  static GtkCssProvider* night = nullptr;
  auto provider = [](GtkCssProvider*& p, const char* css) {
    if (!p) {
      p = gtk_css_provider_new();
      gtk_css_provider_load_from_data(p, css, -1, nullptr);
    }
    return GTK_STYLE_PROVIDER(p);
  };
  // The interface's background colours (--background in ui/styles/index.css).
  constexpr const char* kLight = "window { background-color: rgb(255, 255, 255); }";
  constexpr const char* kDark = "window { background-color: rgb(13, 15, 20); }";
  GtkStyleProvider* wanted = dark ? provider(night, kDark) : provider(light, kLight);
  GtkStyleProvider* other = dark ? provider(light, kLight) : provider(night, kDark);
  GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(window));
  // Both providers have the same priority, so the other theme's is taken off first and only one
  // background rule applies.
  gtk_style_context_remove_provider(style, other);
  gtk_style_context_add_provider(style, wanted, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void NativeCommands::set_theme(const Json& value, Reply reply) {
  GtkSettings* settings = gtk_settings_get_default();
  // The desktop's preference must be read before the first overwrite below, as the same GTK
  // setting holds both. With a dark desktop, "light" followed by null thus returns to dark.
  if (!desktop_prefers_dark_) {
    gboolean dark = FALSE;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, nullptr);
    desktop_prefers_dark_ = dark != FALSE;
  }
  // null follows the desktop: the setting as it was before the interface chose.
  const bool dark = value.is_string() ? value.get<std::string>() == "dark" : *desktop_prefers_dark_;
  g_object_set(settings, "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
  if (window_) paint_start_screen_background(window_, dark);
  reply(true, nullptr);
}

void NativeCommands::save_dialog(const Json& options, Reply reply) {
  const std::filesystem::path suggested = text_of(options, "defaultPath");
  // A suggestion such as "/home/a/plan.pdf" opens in /home/a if that folder exists; a bare
  // "plan.pdf" has no parent and falls back to save_folder.
  const std::filesystem::path folder = suggested.has_parent_path() && std::filesystem::is_directory(suggested.parent_path())
                                           ? suggested.parent_path()
                                           : save_folder(last_folder_);
  if (automation().enabled) {
    // Nobody is there to answer a dialog: the file goes where the checks look for it.
    const std::string file = (automation().folder / suggested.filename()).string();
    // Recorded just as a real choice would be, or write_file would refuse the path.
    chosen_paths_.insert(file);
    reply(true, OJson(file));
    return;
  }
  // Without a title of its own the dialog would be named after the executable.
  const std::string title = text_of(options, "title");
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(title.empty() ? "Kaydet" : title.c_str(), window_,
                                                             GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  // GTK wants a bare name here; the folder was set separately above.
  if (!suggested.empty()) gtk_file_chooser_set_current_name(chooser, suggested.filename().c_str());
  if (options.contains("filters") && options["filters"].is_array()) {
    for (const Json& f : options["filters"]) {
      GtkFileFilter* filter = gtk_file_filter_new();
      gtk_file_filter_set_name(filter, text_of(f, "name").c_str());
      if (f.contains("extensions") && f["extensions"].is_array())
        for (const Json& ext : f["extensions"])
          if (ext.is_string()) gtk_file_filter_add_pattern(filter, ("*." + ext.get<std::string>()).c_str());
      gtk_file_chooser_add_filter(chooser, filter);
    }
  }
  // From here the state belongs to the signal connection, whose destroy function deletes it when
  // the dialog goes away.
  auto* state = new DialogState{std::move(reply), &chosen_paths_, &last_folder_};
  g_signal_connect_data(
      dialog, "response",
      G_CALLBACK(+[](GtkNativeDialog* d, gint response, gpointer data) {
        auto* s = static_cast<DialogState*>(data);
        // Cancelling is no error: the page gets ok with null instead of a path.
        OJson answer = nullptr;
        if (response == GTK_RESPONSE_ACCEPT) {
          if (gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d))) {
            // Recorded before the reply goes out, because the page may answer it with a write to
            // this very path.
            s->chosen->insert(file);
            *s->last_folder = std::filesystem::path(file).parent_path();
            answer = std::string(file);
            g_free(file);
          }
        }
        s->reply(true, std::move(answer));
        // A native dialog is not owned by its parent window, so the reference from its creation is
        // dropped here, after the last use of the state.
        g_object_unref(d);
      }),
      state, [](gpointer data, GClosure*) { delete static_cast<DialogState*>(data); }, GConnectFlags(0));
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void NativeCommands::write_file(const std::string& path, std::string_view bytes, Reply reply) {
  // The comparison is by exact text, so the page must send back the path as it was answered.
  // Entries stay in the set, which lets a file be written again without a new dialog.
  if (!chosen_paths_.contains(path)) {
    reply(false, OJson(fmt::format("writing `{}` was not chosen in the save dialog", path)));
    return;
  }
  // Written beside the target and moved over it, so a failed write leaves the old file.
  // The user's own file, not the program's: the mode the session gives a new file.
  const unsigned mode = 0666 & ~platform::session_umask();
  if (!files::write_file_durably(path, path + ".orvanta-tmp", bytes, mode).ok()) {
    reply(false, OJson(fmt::format("cannot write `{}`", path)));
    return;
  }
  reply(true, nullptr);
}

void NativeCommands::print(std::string bytes, const std::string& title, Reply reply) {
  print_pdf(window_, std::move(bytes), title, [reply](bool ok, std::string error) {
    if (ok) reply(true, nullptr);
    else reply(false, OJson(fmt::format("cannot print: {}", error)));
  });
}

}  // namespace orv::desktop
