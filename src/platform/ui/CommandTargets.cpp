/*
 * Finds what a key acts on by walking the window's widget tree anew at each call, with nothing
 * remembered in between. FindPageOnScreen uses the general search to reach a tab's web view, then
 * hands out that tab's parts.
 */
#include "platform/ui/CommandTargets.h"

#include "platform/web/Tab.h"

#include <webkit/webkit.h>

namespace platform::ui::detail {

GtkWidget* FindOnScreen(GtkWindow* window, std::function<bool(GtkWidget*)> const& is)
{
    // What is not mapped holds nothing on screen: a hidden tab's page is
    // never looked into.
    auto find = [&is](auto& self, GtkWidget* widget) -> GtkWidget* {
        if (!gtk_widget_get_mapped(widget))
            return nullptr;
        // A parent is tested before its children, so the outermost match wins.
        if (is(widget))
            return widget;
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
            if (GtkWidget* found = self(self, child))
                return found;
        return nullptr;
    };
    // A lambda cannot name itself, so it is passed in as its own `self`.
    return find(find, GTK_WIDGET(window));
}

std::optional<PageOnScreen> FindPageOnScreen(GtkWindow* window)
{
    GtkWidget* view = FindOnScreen(
        window, [](GtkWidget* widget) { return WEBKIT_IS_WEB_VIEW(widget) && web::Tab::Of(WEBKIT_WEB_VIEW(widget)); });
    web::Tab* tab = view ? web::Tab::Of(WEBKIT_WEB_VIEW(view)) : nullptr;
    // A mapped view in an insensitive tab counts as no page.
    if (!tab || !gtk_widget_is_sensitive(tab->Widget()))
        return std::nullopt;
    return PageOnScreen{tab->View(), tab->Find(), tab->Question(), tab->Printing(), tab->Fullscreen()};
}

} // namespace platform::ui::detail
