#pragma once
// Printing in the window: the interface hands over the PDF it made, and every page of it
// goes to the system's print dialog as it stands, one sheet a page, each sheet in the
// page's own size and orientation, on white. The page's own print (window.print of drawn
// pages) cannot do that: the engine breaks, scales and colours its sheets by itself.
#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace orv::desktop {

// ok, or the error as a text. A cancelled dialog is ok: the user chose so.
using PrintDone = std::function<void(bool ok, std::string error)>;

// Under automation the sheets go, through the same rendering, to "print-<n>.pdf" in the
// automation folder (n counts the prints of the run from 1) and no dialog opens.
void print_pdf(GtkWindow* parent, std::string bytes, const std::string& job_name, PrintDone done);

}  // namespace orv::desktop
