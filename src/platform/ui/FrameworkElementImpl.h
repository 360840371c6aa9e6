#pragma once

#include "platform/foundation/Delegate.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Vector.h"
#include "platform/ui/KeyboardAccelerator.h"
#include "platform/ui/Types.h"

#include <memory>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkEventController GtkEventController;

namespace platform::ui {

class KeyRoutedEventArgs;
namespace detail {
class ElementKeys;
}

// The implementation side of every element: it owns one reference to the
// toolkit widget that shows it.
class FrameworkElementImpl : public foundation::ObjectImpl {
public:
    // Takes the new (floating) widget as its own.
    explicit FrameworkElementImpl(GtkWidget* widget);
    ~FrameworkElementImpl() override;
    static constexpr char const* HandleName = "element";

    GtkWidget* Widget() const noexcept { return _widget; }

    virtual void SetMaxWidth(double width);
    // Style properties without a widget API (padding, background, borders),
    // kept in the display's element style sheet (see ElementStyleSheet.h).
    void SetStyle(std::string const& property, std::string const& value);
    void SetPadding(Thickness const& padding);
    static std::string CssBox(Thickness const& box);

    // Key presses reach the element before its inner widgets (capture phase),
    // so an entry's own Enter handling does not hide them.
    foundation::event_token AddKeyDown(
        foundation::Delegate<foundation::Object const&, KeyRoutedEventArgs const&> handler);
    // The element's key handlers hear `key` as if it were pressed (a
    // suggestion clicked goes as Enter in the address box).
    void RaiseKeyDown(VirtualKey key);

    // The tooltip as set, shown with the element's accelerators after it.
    void SetToolTip(std::string text);
    bool HasToolTip() const { return !_toolTip.empty(); }

    // The element's name (x:Name in the markup), which names the row of its
    // keyboard accelerators in the browser's key map.
    std::string const& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Works from anywhere in the window, ahead of the focused widget, so a
    // web page cannot swallow the browser's own keys (see BrowserCommands.cpp).
    void AddKeyboardAccelerator(KeyboardAccelerator const& accelerator);
    // What pressing an accelerator of this element does: take the focus.
    virtual void InvokeAccelerator();

    std::string accessibleName;
    foundation::VectorStore<KeyboardAccelerator> keyboardAccelerators{
        "The keyboard accelerator is null.",
        [this](KeyboardAccelerator const& accelerator) { AddKeyboardAccelerator(accelerator); }};

    // Attached layout values read by a Grid parent.
    int gridRow = 0;
    int gridColumn = 0;
    int gridColumnSpan = 1;

protected:
    // Adds an event controller to the widget; the handlers connected to it
    // with the element as data go when the element goes.
    void AddOwnController(GtkEventController* controller);

private:
    GtkWidget* _widget;
    std::vector<GtkEventController*> _ownControllers;
    foundation::Event<foundation::Object const&, KeyRoutedEventArgs const&> _keyDown;
    bool _keyControllerAttached = false;
    std::string _toolTip;
    std::vector<std::string> _acceleratorTexts;
    std::string _name;
    std::unique_ptr<detail::ElementKeys> _keys;
};

} // namespace platform::ui
