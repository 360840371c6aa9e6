#include "platform/web/PageFullscreen.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

namespace platform::web {
namespace {

// In a world of the browser's own, which the page's scripts cannot reach;
// from the top document, it ends a frame's fullscreen too.
constexpr char const* leaveScript = "document.webkitCancelFullScreen()";

} // namespace

PageFullscreen::PageFullscreen(WebKitWebView* view, GtkWidget* page) : _view(view), _page(page) {}

PageFullscreen::~PageFullscreen()
{
    ShowAgain();
}

// Every ancestor keeps only the page's way down in sight; a tab strip keeps
// its page and loses its tabs (the other pages are out of sight already).
void PageFullscreen::Entered()
{
    _active = true;
    ShowAgain();
    GtkWidget* root = GTK_WIDGET(gtk_widget_get_root(_page));
    for (GtkWidget* kept = _page; kept && kept != root; kept = gtk_widget_get_parent(kept)) {
        GtkWidget* parent = gtk_widget_get_parent(kept);
        if (!parent || parent == root)
            break;
        if (GTK_IS_NOTEBOOK(parent)) {
            if (gtk_notebook_get_show_tabs(GTK_NOTEBOOK(parent))) {
                gtk_notebook_set_show_tabs(GTK_NOTEBOOK(parent), FALSE);
                _tabsHidden.push_back(foundation::GObjectPtr<GtkWidget>::Ref(parent));
            }
            continue;
        }
        if (GTK_IS_STACK(parent))
            continue;
        for (GtkWidget* child = gtk_widget_get_first_child(parent); child; child = gtk_widget_get_next_sibling(child))
            if (child != kept)
                Keep(child);
    }
}

void PageFullscreen::Keep(GtkWidget* widget)
{
    _kept.push_back({foundation::GObjectPtr<GtkWidget>::Ref(widget), bool(gtk_widget_get_visible(widget)), 0});
    gtk_widget_set_visible(widget, FALSE);
    g_signal_connect(widget, "notify::visible", G_CALLBACK(+[](GtkWidget* changed, GParamSpec*, PageFullscreen* self) {
                         self->OnVisibilityChanged(changed);
                     }),
                     this);
}

// The toolkit may tell of our own hiding only after the showing it answers.
void PageFullscreen::OnVisibilityChanged(GtkWidget* widget)
{
    for (Kept& kept : _kept) {
        if (kept.widget.get() != widget)
            continue;
        bool visible = gtk_widget_get_visible(widget);
        if (!visible && kept.ownHides > 0) {
            --kept.ownHides;
            return;
        }
        kept.shownAfter = visible;
        if (visible) {
            ++kept.ownHides;
            gtk_widget_set_visible(widget, FALSE);
        }
        return;
    }
}

void PageFullscreen::Left()
{
    _active = false;
    ShowAgain();
}

void PageFullscreen::Leave()
{
    if (_active)
        webkit_web_view_evaluate_javascript(_view, leaveScript, -1, "quorvi-fullscreen", nullptr, nullptr, nullptr,
                                            nullptr);
}

void PageFullscreen::ShowAgain()
{
    for (Kept& kept : _kept) {
        g_signal_handlers_disconnect_by_data(kept.widget.get(), this);
        gtk_widget_set_visible(kept.widget.get(), kept.shownAfter);
    }
    for (auto& notebook : _tabsHidden)
        gtk_notebook_set_show_tabs(GTK_NOTEBOOK(notebook.get()), TRUE);
    _kept.clear();
    _tabsHidden.clear();
}

} // namespace platform::web
