#pragma once

#include <functional>
#include <string>
#include <vector>

typedef struct _GtkWindow GtkWindow;

namespace platform::ui::detail {

// One row of the browser's key map (BrowserCommands.cpp): the window's
// action "win.<name>", and its keys the application's accelerators for it.
struct BrowserCommand {
    std::string name;              // of the action, without "win."
    std::vector<std::string> keys; // as gtk_accelerator_parse reads them: "F5", "<Control>r"
    std::string does;              // for people reading the table
    // Asked as the key comes: when it gives false, the key goes on to the
    // focused widget (the page, the address box) as if nothing had seen it.
    std::function<bool(GtkWindow*)> appliesNow;
    std::function<void(GtkWindow*)> run;
};

} // namespace platform::ui::detail
