#pragma once

#include <string>

typedef struct _GtkEntry GtkEntry;

namespace platform::ui::detail {

// Whether the page at `address` came over plain http, unencrypted.
bool IsInsecurePage(std::string const& address);

// Marks an address box while the page in sight came over plain http: an
// icon at the start of the box, its tooltip and accessible name
// «Не защищено». Nothing marks an https page, nor a box with no page yet.
class InsecurePageMark {
public:
    explicit InsecurePageMark(GtkEntry* box) : _box(box) {}

    // The page in sight is now the one at `address` ("" for none).
    void Show(std::string const& address);

private:
    GtkEntry* _box; // the box's element owns us
    bool _shown = false;
};

} // namespace platform::ui::detail
