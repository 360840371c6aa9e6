#pragma once

#include "platform/ui/FrameworkElement.h"
#include "platform/ui/FrameworkElementImpl.h"

namespace platform::ui {

// The base part of the application's page classes, which derive from it.
class PageBase : public FrameworkElementImpl {
public:
    PageBase();
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.Page"; }

    foundation::Object Content() const { return _content; }
    void Content(FrameworkElement const& content);

private:
    foundation::Object _content;
};

class Page : public FrameworkElement {
public:
    Page(std::nullptr_t) : FrameworkElement(nullptr) {}
    explicit Page(std::shared_ptr<foundation::ObjectImpl> impl) : FrameworkElement(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    foundation::Object Content() const;
};

} // namespace platform::ui
