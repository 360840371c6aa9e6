#pragma once

typedef struct _GtkWidget GtkWidget;

namespace platform::web {
class Tab;
}

namespace platform::ui::detail {

// A spinner at the start of a tab's header, turning while the tab's page
// loads and gone when it is not; a screen reader finds it by its role and
// name. It lives as long as the header.
void ShowLoadingIn(GtkWidget* header, web::Tab& tab);

} // namespace platform::ui::detail
