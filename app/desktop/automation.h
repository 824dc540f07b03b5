#pragma once
// A window started with --automation lets a WebDriver server (Debian's WebKitWebDriver)
// drive it, so that the interface can be checked in the window's own engine. It is never
// on by default. Under automation no native dialog may wait for a person: the save dialog
// answers a file in the folder below and printing writes its sheets to a PDF file there.
#include <webkit2/webkit2.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orv::desktop {

struct Automation {
  bool enabled = false;
  // $ORVANTA_AUTOMATION_FOLDER, read only when enabled; empty otherwise.
  std::filesystem::path folder;
};

// Read once from the program's arguments when the window starts.
void start_automation(const std::vector<std::string>& argv);
const Automation& automation();

// Under automation: lets the WebDriver server in on `context` and gives every session the
// program's own `view` (made controlled by automation) as its one browsing context; the
// session's "close window" closes the program's window. Does nothing otherwise.
void offer_automation(WebKitWebContext* context, WebKitWebView* view);

}  // namespace orv::desktop
