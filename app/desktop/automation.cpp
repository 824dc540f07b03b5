#include "app/desktop/automation.h"

#include <algorithm>
#include <cstdlib>

namespace orv::desktop {
namespace {
Automation g_automation;
}

void start_automation(const std::vector<std::string>& argv) {
  g_automation = Automation{};
  if (std::find(argv.begin(), argv.end(), "--automation") == argv.end()) return;
  g_automation.enabled = true;
  if (const char* folder = std::getenv("ORVANTA_AUTOMATION_FOLDER")) g_automation.folder = folder;
}

const Automation& automation() { return g_automation; }

}  // namespace orv::desktop
