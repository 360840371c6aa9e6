#pragma once

#include "platform/foundation/GObjectPtr.h"

#include <atspi/atspi.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvi::test {

// The name the browser gives its web view.
inline constexpr char const* WebViewName = "Веб-страница";

// One node of another program's accessibility tree, read over AT-SPI the
// way a screen reader reads it. Every read asks the program afresh.
class Accessible {
public:
    Accessible() = default;
    explicit Accessible(AtspiAccessible* adopted)
        : _node(platform::foundation::GObjectPtr<AtspiAccessible>::Adopt(adopted))
    {
    }

    explicit operator bool() const { return bool(_node); }
    AtspiAccessible* get() const { return _node.get(); }

    std::string Name() const;
    std::string Description() const;
    AtspiRole Role() const;
    bool Has(AtspiStateType state) const;
    // The text of an editable or static text.
    std::string Text() const;
    std::vector<Accessible> Children() const;
    Accessible Parent() const;

    // Depth first, in the order of the tree; the web view is not entered.
    std::vector<Accessible> FindAll(std::function<bool(Accessible const&)> const& matches) const;
    Accessible Find(std::function<bool(Accessible const&)> const& matches) const;
    Accessible Find(AtspiRole role, std::string const& name) const;
    // The page's document inside the web view, which GTK 4.14 and later
    // take from the web process; null where the toolkit does not.
    Accessible PageDocument() const;
    // The text of this node and of every node inside it, in the order of
    // the tree, each piece on a line of its own.
    std::string TextWithin() const;
    // The node that has the keyboard focus.
    Accessible Focused() const;
    // Performs the named action ("click"), as assistive technology does.
    bool DoAction(std::string const& name) const;

private:
    platform::foundation::GObjectPtr<AtspiAccessible> _node;
};

// The application whose process is `pid`, once it is on the accessibility bus.
Accessible ApplicationOf(int pid);

// "push button 'Назад'", for failure messages.
std::string Describe(Accessible const& node);

} // namespace quorvi::test
