#pragma once
// The window lives in a part of its own, "brenu-orvanta-window.so" beside the executable
// (installed, in its lib/brenu-orvanta: app/platform/program_files.h), the only piece of
// the program linked with GTK and WebKitGTK. The program loads it when it opens its
// window: a headless run (--serve, --version) neither loads nor relocates the window
// libraries, which cost most of the start-up time and memory otherwise. The part takes
// everything else (the app, the dispatcher and its table) from the executable.
#include "app/desktop/window_shell.h"

namespace orv {

inline constexpr const char* kWindowPartFile = "brenu-orvanta-window.so";
// The part's one entry: runs the window as desktop::run_window does.
inline constexpr const char* kWindowPartEntry = "orv_window_main";
using WindowPartEntry = int (*)(desktop::WindowOptions* options);

// Loads the part and runs the window until it ends; the process's exit code. A part
// that cannot be loaded is reported on standard error and answers 1.
int open_window(desktop::WindowOptions options);

}  // namespace orv
