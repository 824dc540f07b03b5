/*
 * Prints a PDF held in memory through GTK's print operation, with Poppler drawing the pages.
 * print_pdf loads the document into a heap-allocated job, together with its bytes and the caller's
 * callback, and the operation's signal handlers share that job. For a page GTK asks first for its
 * setup, taken from the page's own size, and then for its drawing. The callback is called once,
 * whether the document cannot be read, the run ends at once or the dialog goes on after print_pdf
 * has returned.
 */
#include "app/desktop/pdf_print.h"

#include <poppler.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include <fmt/core.h>

#include "app/desktop/automation.h"

namespace orv::desktop {
namespace {

// Numbers the exported files within one run of the program, starting with print-1.pdf.
unsigned g_automation_prints = 0;

struct PrintJob {
  std::string bytes;  // the document reads from these for as long as it lives
  PopplerDocument* document = nullptr;
  PrintDone done;
  bool finished = false;
  bool running_on = false;  // the dialog went on after the call; "done" lets the operation go
  // The destructor's body runs before the members are destroyed, so the document is released while
  // its bytes still exist.
  ~PrintJob() {
    if (document) g_object_unref(document);
  }
  void finish(bool ok, std::string error) {
    // Both the "done" handler and the code after the run report the outcome; the first report wins
    // and the later one is dropped.
    if (finished) return;
    finished = true;
    done(ok, std::move(error));
  }
};

// The paper the page is: a standard size within a point of it (a printer knows A4 by
// name), else a size of its own; always given upright, the orientation says the rest.
GtkPaperSize* paper_of(double width, double height) {
  // Sorting the sides makes the match independent of orientation: a landscape page of 842 x 595
  // points is compared as 595 x 842 and matches A4, which is about 595.3 x 841.9.
  const double shorter = std::min(width, height), longer = std::max(width, height);
  GList* sizes = gtk_paper_size_get_paper_sizes(FALSE);
  GtkPaperSize* found = nullptr;
  for (GList* l = sizes; l; l = l->next) {
    auto* size = static_cast<GtkPaperSize*>(l->data);
    if (!found && std::abs(gtk_paper_size_get_width(size, GTK_UNIT_POINTS) - shorter) < 1.0 &&
        std::abs(gtk_paper_size_get_height(size, GTK_UNIT_POINTS) - longer) < 1.0)
      found = gtk_paper_size_copy(size);
  }
  // The whole list is freed here, which is why the match above was copied. The caller owns the
  // returned size in either case.
  g_list_free_full(sizes, [](gpointer p) { gtk_paper_size_free(static_cast<GtkPaperSize*>(p)); });
  return found ? found : gtk_paper_size_new_custom("orvanta-page", "PDF", shorter, longer, GTK_UNIT_POINTS);
}

void on_request_page_setup(GtkPrintOperation*, GtkPrintContext*, gint page_number, GtkPageSetup* setup, gpointer data) {
  auto* job = static_cast<PrintJob*>(data);
  PopplerPage* page = poppler_document_get_page(job->document, page_number);
  if (!page) return;
  double width = 0, height = 0;
  poppler_page_get_size(page, &width, &height);
  g_object_unref(page);
  GtkPaperSize* paper = paper_of(width, height);
  gtk_page_setup_set_paper_size(setup, paper);
  gtk_paper_size_free(paper);
  // The paper is given upright, so a page wider than it is high has to be turned here; a square
  // page stays portrait.
  gtk_page_setup_set_orientation(setup, width > height ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
  for (auto set : {gtk_page_setup_set_top_margin, gtk_page_setup_set_bottom_margin, gtk_page_setup_set_left_margin,
                   gtk_page_setup_set_right_margin})
    set(setup, 0, GTK_UNIT_POINTS);
}

void on_draw_page(GtkPrintOperation*, GtkPrintContext* context, gint page_number, gpointer data) {
  auto* job = static_cast<PrintJob*>(data);
  PopplerPage* page = poppler_document_get_page(job->document, page_number);
  if (!page) return;
  double width = 0, height = 0;
  poppler_page_get_size(page, &width, &height);
  cairo_t* cr = gtk_print_context_get_cairo_context(context);
  const double sheet_width = gtk_print_context_get_width(context), sheet_height = gtk_print_context_get_height(context);
  // The sheet is white whatever the window's theme; the page fills it, centred.
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, 0, 0, sheet_width, sheet_height);
  cairo_fill(cr);
  // The smaller ratio keeps the whole page on the sheet. A page of 595 x 842 on a sheet of 612 x
  // 792 is scaled by min(1.029, 0.941) = 0.941, becomes about 560 wide and is moved right by about
  // 26 points.
  const double scale = std::min(sheet_width / width, sheet_height / height);
  cairo_translate(cr, (sheet_width - width * scale) / 2, (sheet_height - height * scale) / 2);
  cairo_scale(cr, scale, scale);
  poppler_page_render_for_printing(page, cr);
  cairo_restore(cr);
  g_object_unref(page);
}

}  // namespace

void print_pdf(GtkWindow* parent, std::string bytes, const std::string& job_name, PrintDone done) {
  auto job = std::make_unique<PrintJob>();
  job->bytes = std::move(bytes);
  job->done = std::move(done);
  // The bytes are not copied, so job->bytes must not change from here on while the document
  // exists.
  GBytes* data = g_bytes_new_static(job->bytes.data(), job->bytes.size());
  GError* error = nullptr;
  job->document = poppler_document_new_from_bytes(data, nullptr, &error);
  g_bytes_unref(data);
  if (!job->document || poppler_document_get_n_pages(job->document) < 1) {
    job->finish(false, fmt::format("the document cannot be read: {}", error ? error->message : "no pages"));
    g_clear_error(&error);
    return;
  }

  GtkPrintOperation* operation = gtk_print_operation_new();
  gtk_print_operation_set_job_name(operation, job_name.empty() ? "Brenu Orvanta" : job_name.c_str());
  gtk_print_operation_set_n_pages(operation, poppler_document_get_n_pages(job->document));
  // Poppler measures pages in points too, so sizes pass between the two without conversion.
  gtk_print_operation_set_unit(operation, GTK_UNIT_POINTS);
  // Puts the origin at the corner of the paper rather than inside the printer's margins, in line
  // with the zero margins set for each page.
  gtk_print_operation_set_use_full_page(operation, TRUE);
  gtk_print_operation_set_embed_page_setup(operation, FALSE);
  GtkPrintOperationAction action = GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG;
  if (automation().enabled) {
    const std::filesystem::path file = automation().folder / fmt::format("print-{}.pdf", ++g_automation_prints);
    gtk_print_operation_set_export_filename(operation, file.c_str());
    action = GTK_PRINT_OPERATION_ACTION_EXPORT;
  } else {
    gtk_print_operation_set_allow_async(operation, TRUE);
  }
  // Ownership passes to the "done" connection below, whose destroy function deletes the job. A
  // return between these two points would leak it.
  auto* raw = job.release();
  g_signal_connect(operation, "request-page-setup", G_CALLBACK(on_request_page_setup), raw);
  g_signal_connect(operation, "draw-page", G_CALLBACK(on_draw_page), raw);
  // The job lives as long as the operation: "done" comes after the last page, also when
  // the dialog runs on by itself.
  g_signal_connect_data(
      operation, "done",
      G_CALLBACK(+[](GtkPrintOperation* op, GtkPrintOperationResult result, gpointer data) {
        auto* job = static_cast<PrintJob*>(data);
        GError* failure = nullptr;
        if (result == GTK_PRINT_OPERATION_RESULT_ERROR) gtk_print_operation_get_error(op, &failure);
        if (failure) job->finish(false, failure->message);
        else job->finish(true, {});
        g_clear_error(&failure);
        if (job->running_on) g_object_unref(op);
      }),
      raw, [](gpointer data, GClosure*) { delete static_cast<PrintJob*>(data); }, GConnectFlags(0));
  // In a run that is not asynchronous, "done" has already been emitted when this returns. The job
  // is still there, since the operation's reference is held until the end of this function.
  const GtkPrintOperationResult result = gtk_print_operation_run(operation, action, parent, &error);
  if (result == GTK_PRINT_OPERATION_RESULT_ERROR) raw->finish(false, error ? error->message : "printing failed");
  else if (result != GTK_PRINT_OPERATION_RESULT_IN_PROGRESS) raw->finish(true, {});
  g_clear_error(&error);
  // Exactly one place drops the operation's reference: the "done" handler when the dialog goes on
  // by itself, otherwise this function. The job is deleted with the operation, so `raw` must not
  // be used after the unref.
  if (result == GTK_PRINT_OPERATION_RESULT_IN_PROGRESS) raw->running_on = true;
  else g_object_unref(operation);
}

}  // namespace orv::desktop
