#include "app/desktop/web_view.h"

#include <libsoup/soup.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>

#include <fmt/core.h>

#include "app/assets/asset_table.h"
#include "app/desktop/automation.h"
#include "app/desktop/ui_thread.h"
#include "core/codec/codec.h"

namespace orv::desktop {
namespace {

constexpr std::string_view kRawPrefix = "/__ipc/";

std::string dump(const OJson& v) { return v.dump(-1, ' ', false, OJson::error_handler_t::replace); }

// {"ok": answer} or {"err": error}, from the compact text of the answer.
std::string envelope(bool ok, const std::string& json) { return (ok ? "{\"ok\":" : "{\"err\":") + json + "}"; }
std::string envelope(bool ok, const OJson& value) { return envelope(ok, dump(value)); }

// One reply of the script message handler, kept alive until it is answered on the GTK
// thread. JSC values are made in the context of the message that asked.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  void answer(const std::string& text) {
    JSCValue* v = jsc_value_new_from_json(context, text.c_str());
    webkit_script_message_reply_return_value(reply, v);
    g_object_unref(v);
  }
};

// A dispatcher answer for the window: whatever thread settles it, the reply and every
// progress message go out on the GTK thread, in the order they were sent.
class WindowAnswer final : public dispatch::Responder {
 public:
  WindowAnswer(std::shared_ptr<PendingReply> reply, WebKitWebView* view, std::shared_ptr<bool> alive)
      : reply_(std::move(reply)), view_(view), alive_(std::move(alive)) {}
  ~WindowAnswer() override { settle(true, "null"); }  // released unanswered (restart_app)

  void resolve(OJson value) override { settle(true, dump(value)); }
  void resolve_text(std::string text) override { settle(true, std::move(text)); }
  void reject(OJson error) override { settle(false, dump(error)); }
  void progress(std::uint32_t channel, OJson message) override {
    std::uint32_t index;
    {
      std::lock_guard lock(mu_);
      if (settled_) return;
      index = next_index_[channel]++;
    }
    OJson packet = {{"index", index}, {"message", std::move(message)}};
    deliver(channel, dump(packet));
  }

 private:
  void deliver(std::uint32_t channel, std::string packet) {
    post_to_ui([view = view_, alive = alive_, channel, packet = std::move(packet)] {
      if (!*alive) return;
      const std::string script = fmt::format("window.__orvantaIpc && window.__orvantaIpc.deliver({}, {});", channel, packet);
      webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    });
  }

  void settle(bool ok, std::string json) {
    std::map<std::uint32_t, std::uint32_t> channels;
    {
      std::lock_guard lock(mu_);
      if (settled_) return;
      settled_ = true;
      channels = next_index_;
    }
    // Each channel that carried messages hears its end after the last of them.
    for (const auto& [channel, index] : channels) deliver(channel, dump(OJson{{"index", index}, {"end", true}}));
    // The reply is let go on the GTK thread only.
    post_to_ui([reply = std::move(reply_), alive = alive_, answer = envelope(ok, json)] {
      if (*alive) reply->answer(answer);
    });
  }

  std::shared_ptr<PendingReply> reply_;
  WebKitWebView* view_;
  std::shared_ptr<bool> alive_;
  std::mutex mu_;
  bool settled_ = false;
  std::map<std::uint32_t, std::uint32_t> next_index_;
};

std::string decode(const std::string& text) {
  gchar* d = g_uri_unescape_string(text.c_str(), nullptr);
  std::string out = d ? d : "";
  g_free(d);
  return out;
}

void finish_bytes(WebKitURISchemeRequest* request, int status, std::string body, std::string_view content_type) {
  auto* owned = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); },
                                             owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, status, nullptr);
  // WebKit takes a bare MIME type here and refuses a style sheet typed "text/css; charset=...".
  const std::string mime(content_type.substr(0, content_type.find(';')));
  webkit_uri_scheme_response_set_content_type(response, mime.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", std::string(content_type).c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

std::string read_all(GInputStream* stream) {
  std::string out;
  if (!stream) return out;
  char buf[65536];
  for (;;) {
    gssize n = g_input_stream_read(stream, buf, sizeof buf, nullptr, nullptr);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

bool is_own_address(std::string_view uri) { return uri.starts_with(kStartAddress); }

// A frame may show the interface's own pages, documents the page made itself (a blob's
// address carries the origin that made it: a PDF preview) and the training videos' player.
// The main frame shows the interface only.
bool frame_may_load(std::string_view uri) {
  constexpr std::string_view own_blob = "blob:orvanta://app/";
  return is_own_address(uri) || uri.starts_with(own_blob) || uri.starts_with(kVideoPlayerAddress);
}

// The page process keeps the memory a screen once took (its heaps and caches) until it holds
// more than half of its memory limit, and then gives back what no page uses any more; WebKit's
// own limit is the machine's memory up to 3 GB, which a day of screens and printing, each
// visit leaving a few MB behind, grows towards without end. The interface needs far less:
// a quarter of the machine's memory, at most 1 GB. WebKit's look every half minute stays: a
// look every 5 s made an idle page's process spend four times the processor time.
WebKitMemoryPressureSettings* page_memory_pressure() {
  constexpr std::uint64_t kMiB = 1024 * 1024;
  const std::uint64_t machine =
      static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<std::uint64_t>(sysconf(_SC_PAGE_SIZE));
  WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(settings,
                                                   static_cast<guint>(std::min<std::uint64_t>(1024, machine / 4 / kMiB)));
  return settings;
}

}  // namespace

WebShell::WebShell(App& app, const dispatch::Dispatcher& dispatcher, GtkWindow* window,
                   const std::filesystem::path& web_data)
    : app_(app), dispatcher_(dispatcher), native_(app, window) {
  std::error_code ec;
  std::filesystem::create_directories(web_data / "data", ec);
  std::filesystem::create_directories(web_data / "cache", ec);
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", (web_data / "data").c_str(), "base-cache-directory", (web_data / "cache").c_str(), nullptr);
  WebKitMemoryPressureSettings* pressure = page_memory_pressure();
  context_ = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                             "memory-pressure-settings", pressure, nullptr));
  webkit_memory_pressure_settings_free(pressure);
  g_object_unref(data);
  // Every file is in memory already; a cache would only copy it.
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(context_, kScheme, &WebShell::on_scheme_request, this, nullptr);

  content_ = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content_, "ipc", nullptr);
  g_signal_connect(content_, "script-message-with-reply-received::ipc", G_CALLBACK(&WebShell::on_message), this);

  view_ = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager", content_,
                   "is-controlled-by-automation", automation().enabled, nullptr));
  g_object_ref_sink(view_);
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  if (g_getenv("ORVANTA_WEBVIEW_CONSOLE")) webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&WebShell::on_decide_policy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(&WebShell::on_load_changed), this);
  // The drag image's window uncovers the cells it passes over, and the view was seen to
  // leave them unpainted until the drop: it is drawn again at each motion of a drag. The
  // handler says nothing of the drop, so WebKit's own goes on to answer it.
  g_signal_connect(view_, "drag-motion",
                   G_CALLBACK(+[](GtkWidget* view, GdkDragContext*, gint, gint, guint, gpointer) -> gboolean {
                     gtk_widget_queue_draw(view);
                     return FALSE;
                   }),
                   this);
  // A crashed page process comes back with the interface, not with an empty window.
  g_signal_connect(view_, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView* v, WebKitWebProcessTerminationReason reason, gpointer) {
                     if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) webkit_web_view_load_uri(v, kStartAddress);
                   }),
                   this);
  offer_automation(context_, view_);
}

WebShell::~WebShell() {
  *alive_ = false;
  g_signal_handlers_disconnect_by_data(view_, this);
  // A page stuck in a script would never hear that the program has gone, and its process
  // would run on by itself: it ends with the window.
  webkit_web_view_terminate_web_process(view_);
  g_signal_handlers_disconnect_by_data(content_, this);
  g_object_unref(view_);
  g_object_unref(content_);
  g_object_unref(context_);
}

void WebShell::load() { webkit_web_view_load_uri(view_, kStartAddress); }

void WebShell::on_scheme_request(WebKitURISchemeRequest* request, gpointer self_ptr) {
  auto* self = static_cast<WebShell*>(self_ptr);
  const std::string path = webkit_uri_scheme_request_get_path(request);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (method && std::string_view(method) == "POST" && path.starts_with(kRawPrefix)) {
    self->serve_raw_command(request, decode(path.substr(kRawPrefix.size())));
  } else {
    self->serve_asset(request, path);
  }
}

void WebShell::serve_asset(WebKitURISchemeRequest* request, const std::string& path) {
  const assets::Asset* asset = assets::resolve_request(path);
  if (asset == nullptr) {
    finish_bytes(request, 404, "not found", "text/plain; charset=utf-8");
    return;
  }
  auto plain = assets::decompress(*asset);
  if (!plain.ok()) {
    finish_bytes(request, 500, "the stored file is damaged", "text/plain; charset=utf-8");
    return;
  }
  finish_bytes(request, 200, std::move(plain).value(), asset->content_type);
}

void WebShell::serve_raw_command(WebKitURISchemeRequest* request, const std::string& name) {
  auto answer = [request = WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request))](bool ok, OJson value) {
    finish_bytes(request, 200, envelope(ok, value), "application/json");
    g_object_unref(request);
  };
  if (name != "plugin:fs|write_file" && name != "plugin:window|print_pdf") {
    answer(false, OJson(fmt::format("{} takes no raw body", name)));
    return;
  }
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  auto header = [headers](const char* key) -> const char* {
    return headers ? soup_message_headers_get_one(headers, key) : nullptr;
  };
  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
  std::string bytes = read_all(body);
  if (body) g_object_unref(body);
  if (name == "plugin:window|print_pdf") {
    const char* title = header("title");
    native_.print(std::move(bytes), title ? decode(title) : std::string(), answer);
    return;
  }
  const char* path = header("path");
  if (!path) {
    answer(false, OJson("write_file needs a path"));
    return;
  }
  native_.write_file(decode(path), bytes, answer);
}

gboolean WebShell::on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                              gpointer self_ptr) {
  auto* self = static_cast<WebShell*>(self_ptr);
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(message));
  gchar* text = jsc_value_to_json(message, 0);
  Json request = codec::parse_value(text ? text : "").value_or(Json());
  g_free(text);
  if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string()) {
    pending->answer(envelope(false, OJson("a command is {cmd, args}")));
    return TRUE;
  }
  const std::string name = request["cmd"].get<std::string>();
  Json args = request.contains("args") ? request["args"] : Json::object();

  auto alive = self->alive_;
  if (self->native_.handle(name, args, [pending, alive](bool ok, OJson value) {
        if (*alive) pending->answer(envelope(ok, value));
      })) {
    return TRUE;
  }
  auto answer = std::make_shared<WindowAnswer>(pending, self->view_, alive);
  if (!self->dispatcher_.invoke(self->app_, dispatch::Call{name, std::move(args), answer})) {
    answer->reject(OJson(dispatch::not_found_text(name)));
  }
  return TRUE;
}

gboolean WebShell::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // A navigation does not say which frame it is for; its answer does. What only a frame
    // may show never replaces the interface.
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response) || is_own_address(uri ? uri : ""))
      return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string_view address = uri ? uri : "";
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && frame_may_load(address)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // Links out of the interface open in the system's handler; nothing else leaves it.
  if (is_external_address(address)) open_external(std::string(address));
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void WebShell::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self_ptr) {
  auto* self = static_cast<WebShell*>(self_ptr);
  if (event != WEBKIT_LOAD_FINISHED || !self->on_loaded_) return;
  auto fn = std::move(self->on_loaded_);
  self->on_loaded_ = nullptr;
  fn();
}

}  // namespace orv::desktop
