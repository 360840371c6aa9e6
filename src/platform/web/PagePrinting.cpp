/*
 * Runs printing in two stages: AskToPrint opens a dialog and returns, and OnResponse later turns
 * the choices into an engine print operation. Settings and page setup stay in members, so the next
 * dialog starts from them. Both the dialog and the operation carry a bare `this` in their signals,
 * so handlers are disconnected before either is let go.
 */
#include "platform/web/PagePrinting.h"

#include "platform/foundation/FailureReasons.h"
#include "platform/web/PageQuestion.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <webkit/webkit.h>

namespace platform::web {

PagePrinting::PagePrinting(WebKitWebView* view, PageQuestion& question) : _view(view), _question(question) {}

PagePrinting::~PagePrinting()
{
    CloseDialog();
    // The operation may be held elsewhere and live on, so its failure must not reach an object
    // already gone.
    if (_printing)
        g_signal_handlers_disconnect_by_data(_printing.get(), this);
}

void PagePrinting::AskToPrint()
{
    // One dialog at a time: asking again brings the open one forward.
    if (_dialog) {
        gtk_window_present(GTK_WINDOW(_dialog.get()));
        return;
    }
    auto* window = GTK_WINDOW(gtk_widget_get_root(GTK_WIDGET(_view)));
    if (!window)
        return;
    // The toolkit owns a new top-level window itself, so a reference of our own is added and not
    // adopted.
    _dialog = foundation::GObjectPtr<GtkWidget>::Ref(gtk_print_unix_dialog_new("Печать", window));
    auto* dialog = GTK_PRINT_UNIX_DIALOG(_dialog.get());
    // What the engine lays out itself; the rest is the printer's.
    gtk_print_unix_dialog_set_manual_capabilities(
        dialog,
        GtkPrintCapabilities(GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES |
                             GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_REVERSE | GTK_PRINT_CAPABILITY_SCALE |
                             GTK_PRINT_CAPABILITY_NUMBER_UP | GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT));
    gtk_print_unix_dialog_set_embed_page_setup(dialog, TRUE);
    // Empty until a first print was confirmed, when the dialog keeps its defaults.
    if (_settings)
        gtk_print_unix_dialog_set_settings(dialog, _settings.get());
    if (_pageSetup)
        gtk_print_unix_dialog_set_page_setup(dialog, _pageSetup.get());
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    g_signal_connect(dialog, "response",
                     G_CALLBACK(+[](GtkDialog*, int response, PagePrinting* self) { self->OnResponse(response); }),
                     this);
    // Gone with its window.
    g_signal_connect_swapped(dialog, "destroy", G_CALLBACK(+[](PagePrinting* self) { self->_dialog = {}; }), this);
    gtk_window_present(GTK_WINDOW(dialog));
}

void PagePrinting::OnResponse(int response)
{
    auto* dialog = GTK_PRINT_UNIX_DIALOG(_dialog.get());
    // Any other response, such as cancelling, leaves the kept choices as they were and just closes
    // the dialog.
    if (response == GTK_RESPONSE_OK) {
        // The settings come as a new object and are adopted, while the page setup below still
        // belongs to the dialog and needs a reference to outlast it.
        _settings = foundation::GObjectPtr<GtkPrintSettings>::Adopt(gtk_print_unix_dialog_get_settings(dialog));
        if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog))
            gtk_print_settings_set_printer(_settings.get(), gtk_printer_get_name(printer));
        _pageSetup = foundation::GObjectPtr<GtkPageSetup>::Ref(gtk_print_unix_dialog_get_page_setup(dialog));
        // Only the latest operation is kept, and the destructor can reach no other, so the earlier
        // one is disconnected before it is replaced.
        if (_printing)
            g_signal_handlers_disconnect_by_data(_printing.get(), this);
        _printing = foundation::GObjectPtr<WebKitPrintOperation>::Adopt(webkit_print_operation_new(_view));
        webkit_print_operation_set_print_settings(_printing.get(), _settings.get());
        webkit_print_operation_set_page_setup(_printing.get(), _pageSetup.get());
        g_signal_connect(
            _printing.get(), "failed",
            G_CALLBACK(+[](WebKitPrintOperation*, GError* error, PagePrinting* self) { self->OnFailed(error); }), this);
        // Prints with the settings given above, without a dialog of the engine's own; a failure
        // arrives later through the signal.
        webkit_print_operation_print(_printing.get());
    }
    // Comes last, because everything above reads from the dialog.
    CloseDialog();
}

void PagePrinting::OnFailed(GError const* error)
{
    _question.Ask({.text = "Не удалось напечатать страницу: " + foundation::FailureReason(error),
                   .fields = {},
                   .answers = {"Закрыть"},
                   .takesKeyboard = false},
                  nullptr);
}

void PagePrinting::CloseDialog()
{
    if (!_dialog)
        return;
    // Moving the holder out empties the member first, and the local reference keeps the widget
    // alive through the steps below. With the handlers gone, destroying it does not call back
    // here.
    auto dialog = std::move(_dialog);
    g_signal_handlers_disconnect_by_data(dialog.get(), this);
    gtk_window_destroy(GTK_WINDOW(dialog.get()));
}

} // namespace platform::web
