#pragma once

#include "platform/foundation/GObjectPtr.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkPrintSettings GtkPrintSettings;
typedef struct _GtkPageSetup GtkPageSetup;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPrintOperation WebKitPrintOperation;
typedef struct _GError GError;

namespace platform::web {

class PageQuestion;

// The person's printing of the page (Ctrl+P): the toolkit's print dialog
// over the page's window, without waiting for it, and the page printed as
// chosen there. The choices are kept for the next time; a failure is told
// over the page. (What the page's own window.print() may do is the tab's.)
class PagePrinting {
public:
    PagePrinting(WebKitWebView* view, PageQuestion& question);
    ~PagePrinting();
    PagePrinting(PagePrinting const&) = delete;
    PagePrinting& operator=(PagePrinting const&) = delete;

    void AskToPrint();

private:
    void OnResponse(int response);
    void OnFailed(GError const* error);
    void CloseDialog();

    WebKitWebView* _view; // owns us, through its tab
    PageQuestion& _question;
    foundation::GObjectPtr<GtkWidget> _dialog;
    foundation::GObjectPtr<WebKitPrintOperation> _printing;
    foundation::GObjectPtr<GtkPrintSettings> _settings;
    foundation::GObjectPtr<GtkPageSetup> _pageSetup;
};

} // namespace platform::web
