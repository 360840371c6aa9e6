#include "platform/ui/ElementStyleSheet.h"

#include <gtk/gtk.h>

namespace platform::ui {
namespace {

struct Sheet {
    GtkCssProvider* provider = nullptr;
    // Class name to property to value; ordered, so the text is stable.
    std::map<std::string, std::map<std::string, std::string>> rules;
    unsigned long lastClass = 0;
    bool reloadPending = false;
};

Sheet& TheSheet()
{
    static Sheet sheet;
    return sheet;
}

std::string TextOf(Sheet const& sheet)
{
    std::string css;
    for (auto const& [className, properties] : sheet.rules) {
        css += "." + className + " {";
        for (auto const& [name, value] : properties)
            css += " " + name + ": " + value + ";";
        css += " }\n";
    }
    return css;
}

// Ahead of the frame clock's layout and paint (GDK_PRIORITY_REDRAW), so no
// frame shows an element without its looks.
constexpr int ReloadPriority = G_PRIORITY_HIGH_IDLE + 10;

void ScheduleReload()
{
    Sheet& sheet = TheSheet();
    if (sheet.reloadPending || !sheet.provider)
        return;
    sheet.reloadPending = true;
    g_idle_add_full(ReloadPriority, [](gpointer) -> gboolean {
        Sheet& sheet = TheSheet();
        sheet.reloadPending = false;
        gtk_css_provider_load_from_data(sheet.provider, TextOf(sheet).c_str(), -1);
        return G_SOURCE_REMOVE;
    }, nullptr, nullptr);
}

} // namespace

void ElementStyleSheet::Set(GtkWidget* widget, std::string& className, std::string const& property, std::string const& value)
{
    Sheet& sheet = TheSheet();
    if (!sheet.provider) {
        sheet.provider = gtk_css_provider_new();
        gtk_style_context_add_provider_for_display(gtk_widget_get_display(widget), GTK_STYLE_PROVIDER(sheet.provider),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    if (className.empty()) {
        className = "quorvi-element-" + std::to_string(++sheet.lastClass);
        gtk_widget_add_css_class(widget, className.c_str());
    }
    sheet.rules[className][property] = value;
    ScheduleReload();
}

void ElementStyleSheet::Forget(std::string const& className)
{
    if (!className.empty() && TheSheet().rules.erase(className))
        ScheduleReload();
}

std::string ElementStyleSheet::Text()
{
    return TextOf(TheSheet());
}

} // namespace platform::ui
