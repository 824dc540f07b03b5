/*
 * Keeps the automation settings of the process and connects the window's web view to WebDriver
 * sessions. start_automation has to run before offer_automation and before other code reads
 * automation(), since until then the settings say disabled. The signal handlers receive the view
 * as a plain pointer, so it must outlive the context's sessions.
 */
#include "app/desktop/automation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/version.h"

namespace orv::desktop {
namespace {
Automation g_automation;

// The program has one window: a session drives it rather than a new one.
WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer view) { return WEBKIT_WEB_VIEW(view); }

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "brenu-orvanta");
  unsigned major = 0, minor = 0, micro = 0;
  // A version "1.4.2" gives 1, 4 and 2; parts that cannot be read stay 0.
  std::sscanf(std::string(kAppVersion).c_str(), "%u.%u.%u", &major, &minor, &micro);
  webkit_application_info_set_version(info, major, minor, micro);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), view);
}

// WebDriver's "close window" asks the view to close; for the program that is its window.
void on_close_asked(WebKitWebView* view, gpointer) {
  // A view outside a window gets itself or another plain widget as its toplevel, hence the type
  // check before closing.
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  if (GTK_IS_WINDOW(top)) gtk_window_close(GTK_WINDOW(top));
}

}  // namespace

void start_automation(const std::vector<std::string>& argv) {
  // Starting from the defaults drops what an earlier call had set.
  g_automation = Automation{};
  if (std::find(argv.begin(), argv.end(), "--automation") == argv.end()) return;
  g_automation.enabled = true;
  if (const char* folder = std::getenv("ORVANTA_AUTOMATION_FOLDER")) g_automation.folder = folder;
}

const Automation& automation() { return g_automation; }

void offer_automation(WebKitWebContext* context, WebKitWebView* view) {
  if (!g_automation.enabled) return;
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), view);
  g_signal_connect(view, "close", G_CALLBACK(on_close_asked), nullptr);
}

}  // namespace orv::desktop
