#include "platform/ui/ElementStyleSheet.h"

#include "platform/foundation/GLibHolders.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::ui::detail {
namespace {

using Properties = std::map<std::string, std::string>;

// Widgets with the same properties share one look: one rule, selected by
// the class named after the look's number. Each class name stays interned
// in GLib (a GQuark) for the life of the process, so the names are kept
// few: a look gets one only when the sheet is loaded (never for the steps a
// widget passes through while a page is built), and a look no widget shows
// gives its number back for the next.
struct Sheet {
    struct Styled {
        Properties properties;
        unsigned look = 0;
    };
    struct Look {
        Properties properties;
        unsigned widgets = 0;
    };

    // On the display from the first load on.
    GtkCssProvider* provider = nullptr;
    std::unordered_map<GtkWidget*, Styled> widgets;
    // Those whose properties changed since the last load.
    std::vector<GtkWidget*> changed;
    std::map<unsigned, Look> looks;
    std::map<Properties, unsigned> lookNumbers;
    std::set<unsigned> freeNumbers;
    unsigned lastNumber = 0;
    bool stale = false;
    guint pendingLoad = 0;
};

// Never destroyed: a widget can go after static destruction began.
Sheet& TheSheet()
{
    static Sheet* const sheet = new Sheet;
    return *sheet;
}

std::string ClassName(unsigned look)
{
    return "quorvi-look-" + std::to_string(look);
}

// Ahead of GTK's resize and redraw (GTK_PRIORITY_RESIZE, GDK_PRIORITY_REDRAW),
// so the looks set in a handler reach the frame that follows it.
void MarkStale()
{
    Sheet& sheet = TheSheet();
    sheet.stale = true;
    if (sheet.pendingLoad)
        return;
    sheet.pendingLoad = g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        [](gpointer) -> gboolean {
            TheSheet().pendingLoad = 0;
            ElementStyleSheet::Flush();
            return G_SOURCE_REMOVE;
        },
        nullptr, nullptr);
}

unsigned TakeLook(Properties const& properties)
{
    Sheet& sheet = TheSheet();
    auto [found, added] = sheet.lookNumbers.try_emplace(properties, 0);
    if (added) {
        if (sheet.freeNumbers.empty())
            found->second = ++sheet.lastNumber;
        else
            found->second = sheet.freeNumbers.extract(sheet.freeNumbers.begin()).value();
        sheet.looks[found->second].properties = properties;
    }
    ++sheet.looks[found->second].widgets;
    return found->second;
}

void ReleaseLook(unsigned number)
{
    Sheet& sheet = TheSheet();
    auto look = sheet.looks.find(number);
    if (look == sheet.looks.end() || --look->second.widgets)
        return;
    sheet.lookNumbers.erase(look->second.properties);
    sheet.looks.erase(look);
    sheet.freeNumbers.insert(number);
    MarkStale();
}

void Gone(gpointer, GObject* widget)
{
    Sheet& sheet = TheSheet();
    auto styled = sheet.widgets.find(reinterpret_cast<GtkWidget*>(widget));
    if (styled == sheet.widgets.end())
        return;
    unsigned look = styled->second.look;
    sheet.widgets.erase(styled);
    std::erase(sheet.changed, reinterpret_cast<GtkWidget*>(widget));
    if (look)
        ReleaseLook(look);
}

} // namespace

void ElementStyleSheet::Set(GtkWidget* widget, std::string const& property, std::string const& value)
{
    Sheet& sheet = TheSheet();
    auto [styled, added] = sheet.widgets.try_emplace(widget);
    if (added)
        g_object_weak_ref(G_OBJECT(widget), Gone, nullptr);
    std::string& setting = styled->second.properties[property];
    if (!added && setting == value)
        return;
    setting = value;
    if (std::find(sheet.changed.begin(), sheet.changed.end(), widget) == sheet.changed.end())
        sheet.changed.push_back(widget);
    MarkStale();
}

void ElementStyleSheet::Flush()
{
    Sheet& sheet = TheSheet();
    if (!sheet.stale)
        return;
    sheet.stale = false;
    if (sheet.pendingLoad)
        g_source_remove(std::exchange(sheet.pendingLoad, 0));

    for (GtkWidget* widget : std::exchange(sheet.changed, {})) {
        Sheet::Styled& styled = sheet.widgets.at(widget);
        unsigned look = TakeLook(styled.properties);
        unsigned before = std::exchange(styled.look, look);
        if (before)
            ReleaseLook(before);
        if (look != before) {
            if (before)
                gtk_widget_remove_css_class(widget, ClassName(before).c_str());
            gtk_widget_add_css_class(widget, ClassName(look).c_str());
        }
    }
    // Releasing a look above may have marked the sheet stale again.
    sheet.stale = false;
    if (sheet.pendingLoad)
        g_source_remove(std::exchange(sheet.pendingLoad, 0));

    if (!sheet.provider) {
        sheet.provider = gtk_css_provider_new();
        gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(sheet.provider),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    std::string text;
    for (auto const& [number, look] : sheet.looks) {
        text += "." + ClassName(number) + " {";
        for (auto const& [name, setting] : look.properties)
            text += " " + name + ": " + setting + ";";
        text += " }\n";
    }
#if GTK_CHECK_VERSION(4, 12, 0)
    gtk_css_provider_load_from_string(sheet.provider, text.c_str());
#else
    gtk_css_provider_load_from_data(sheet.provider, text.c_str(), -1);
#endif
}

std::string ElementStyleSheet::LoadedText()
{
    GtkCssProvider* provider = TheSheet().provider;
    if (!provider)
        return {};
    foundation::GCharPtr text(gtk_css_provider_to_string(provider));
    return text.get();
}

} // namespace platform::ui::detail
