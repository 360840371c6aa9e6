/*
 * Keeps the table of commands and puts them on windows, each as an action in the window's action
 * map plus accelerators on its application. The built-in rows are fixed; the markup rows sit in a
 * process-wide list that changes as elements come and go. InstallCommands gives a window both
 * kinds, and later changes to the markup rows reach the current window at once, if there is one.
 */
#include "platform/ui/CommandTable.h"

#include "platform/foundation/GObjectPtr.h"
#include "platform/ui/BrowserCommands.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/CurrentWindow.h"

#include <gtk/gtk.h>

#include <vector>

namespace platform::ui::detail {
namespace {

struct MarkupRow {
    // Only compared, never dereferenced.
    void const* owner;
    BrowserCommand command;
};

std::vector<MarkupRow>& MarkupRows()
{
    static std::vector<MarkupRow> rows;
    return rows;
}

void SetKeys(GtkWindow* window, std::string const& name, std::vector<std::string> const& keys)
{
    GtkApplication* application = gtk_window_get_application(window);
    if (!application)
        return;
    // Borrows the strings in `keys` and ends with the null GTK expects. With no keys it holds just
    // that null, which clears the action's accelerators; Uninstall relies on this.
    std::vector<char const*> accels;
    for (std::string const& key : keys)
        accels.push_back(key.c_str());
    accels.push_back(nullptr);
    gtk_application_set_accels_for_action(application, ("win." + name).c_str(), accels.data());
}

void Install(GtkWindow* window, BrowserCommand const& command)
{
    if (!GTK_IS_APPLICATION_WINDOW(window))
        return;
    auto action = foundation::GObjectPtr<GAction>::Adopt(NewCommandAction(window, command));
    // The map takes its own reference, so ours can go at the end of the scope.
    g_action_map_add_action(G_ACTION_MAP(window), action.get());
    SetKeys(window, command.name, command.keys);
}

void Uninstall(GtkWindow* window, std::string const& name)
{
    if (!GTK_IS_APPLICATION_WINDOW(window))
        return;
    g_action_map_remove_action(G_ACTION_MAP(window), name.c_str());
    SetKeys(window, name, {});
}

} // namespace

void InstallCommands(GtkWindow* window)
{
    for (BrowserCommand const& command : BrowserCommands())
        Install(window, command);
    for (MarkupRow const& row : MarkupRows())
        Install(window, row.command);
}

void SetMarkupCommand(void const* owner, BrowserCommand command)
{
    auto& rows = MarkupRows();
    std::erase_if(rows, [&](MarkupRow const& row) { return row.command.name == command.name; });
    // Done before the push below, which moves `command` away.
    if (GtkWindow* window = CurrentGtkWindow())
        Install(window, command);
    rows.push_back({owner, std::move(command)});
}

void RemoveMarkupCommands(void const* owner)
{
    auto& rows = MarkupRows();
    for (MarkupRow const& row : rows)
        if (row.owner == owner)
            if (GtkWindow* window = CurrentGtkWindow())
                Uninstall(window, row.command.name);
    // Erased last, since the loop above reads the names from these rows.
    std::erase_if(rows, [&](MarkupRow const& row) { return row.owner == owner; });
}

} // namespace platform::ui::detail
