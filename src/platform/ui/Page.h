/*
 * Splits a page in two: PageBase holds the widget and the content, and Page is a handle that reads
 * the content through it.
 */
#pragma once

#include "platform/foundation/Handle.h"
#include "platform/ui/FrameworkElement.h"
#include "platform/ui/FrameworkElementImpl.h"

namespace platform::ui {

// The base part of the application's page classes, which derive from it.
class PageBase : public FrameworkElementImpl {
public:
    PageBase();
    static constexpr char const* HandleName = "page";
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.Page"; }

    foundation::Object Content() const { return _content; }
    void Content(FrameworkElement const& content);

private:
    // Kept beside the widget tree, which holds only the widget and could not give the handle back.
    foundation::Object _content;
};

class Page : public foundation::Handle<PageBase, FrameworkElement> {
public:
    using Handle::Handle;

    foundation::Object Content() const;
};

} // namespace platform::ui

// Including files don't instantiate the handle themselves; they link to the instantiation in
// Page.cpp.
extern template class platform::foundation::Handle<platform::ui::PageBase, platform::ui::FrameworkElement>;
