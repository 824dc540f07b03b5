#pragma once
// The window's web view: the interface from the asset table under the scheme "orvanta",
// commands through the script message handler "ipc" (each answered {ok} or {err}), raw
// bodies POSTed to the scheme, navigation kept inside the interface, and a persistent
// website-data folder so that local storage survives a restart.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/desktop/native_commands.h"
#include "app/dispatch/dispatcher.h"

namespace orv::desktop {

inline constexpr const char* kScheme = "orvanta";
inline constexpr const char* kStartAddress = "orvanta://app/";
// The training videos' player, the privacy-enhanced embedding address the interface names
// (VIDEO_EMBED_BASE in ui/lib/links.ts): the one outside address a frame may show.
inline constexpr std::string_view kVideoPlayerAddress = "https://www.youtube-nocookie.com/embed/";

class WebShell {
 public:
  WebShell(App& app, const dispatch::Dispatcher& dispatcher, GtkWindow* window, const std::filesystem::path& web_data);
  ~WebShell();
  WebShell(const WebShell&) = delete;
  WebShell& operator=(const WebShell&) = delete;

  GtkWidget* widget() const { return GTK_WIDGET(view_); }
  WebKitWebView* view() const { return view_; }
  void load();
  // Called once, the first time the page finishes loading.
  void on_loaded(std::function<void()> fn) { on_loaded_ = std::move(fn); }

 private:
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);

  void serve_asset(WebKitURISchemeRequest* request, const std::string& path);
  void serve_raw_command(WebKitURISchemeRequest* request, const std::string& name);

  App& app_;
  const dispatch::Dispatcher& dispatcher_;
  NativeCommands native_;
  WebKitWebContext* context_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::function<void()> on_loaded_;
  // Shared with the answers still on their way, which must not touch a view that is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orv::desktop
