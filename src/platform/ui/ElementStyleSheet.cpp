#include "platform/ui/ElementStyleSheet.h"

#include "platform/foundation/GLibHolders.h"

#include <gtk/gtk.h>

#include <map>
#include <utility>

namespace platform::ui::detail {
namespace {

struct Sheet {
    // On the display from the first look on.
    GtkCssProvider* provider = nullptr;
    // Each styled widget's properties, under the number in its class.
    std::map<unsigned, std::map<std::string, std::string>> rules;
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

GQuark RuleQuark()
{
    static GQuark const quark = g_quark_from_static_string("quorvi-element-style");
    return quark;
}

std::string ClassName(unsigned number)
{
    return "quorvi-look-" + std::to_string(number);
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

void Forget(gpointer number)
{
    TheSheet().rules.erase(GPOINTER_TO_UINT(number));
    MarkStale();
}

} // namespace

void ElementStyleSheet::Set(GtkWidget* widget, std::string const& property, std::string const& value)
{
    Sheet& sheet = TheSheet();
    unsigned number = GPOINTER_TO_UINT(g_object_get_qdata(G_OBJECT(widget), RuleQuark()));
    if (!number) {
        number = ++sheet.lastNumber;
        gtk_widget_add_css_class(widget, ClassName(number).c_str());
        g_object_set_qdata_full(G_OBJECT(widget), RuleQuark(), GUINT_TO_POINTER(number), Forget);
    }
    auto [setting, added] = sheet.rules[number].try_emplace(property, value);
    if (!added) {
        if (setting->second == value)
            return;
        setting->second = value;
    }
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
    if (!sheet.provider) {
        sheet.provider = gtk_css_provider_new();
        gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(sheet.provider),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    std::string text;
    for (auto const& [number, properties] : sheet.rules) {
        text += "." + ClassName(number) + " {";
        for (auto const& [name, setting] : properties)
            text += " " + name + ": " + setting + ";";
        text += " }\n";
    }
    gtk_css_provider_load_from_data(sheet.provider, text.c_str(), -1);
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
