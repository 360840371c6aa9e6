#pragma once

#include "platform/ui/FrameworkElement.h"

#include <cstdint>
#include <vector>

namespace platform::ui {

class PivotImpl;

// The items of a Pivot, in display order. Only PivotItems can be added.
class ItemCollection {
public:
    explicit ItemCollection(std::shared_ptr<PivotImpl> pivot) : _pivot(std::move(pivot)) {}

    void Append(foundation::Object const& item) const;
    uint32_t Size() const;
    foundation::Object GetAt(uint32_t index) const;
    // Finds the item by identity.
    bool IndexOf(foundation::Object const& item, uint32_t& index) const;
    void RemoveAt(uint32_t index) const;

    std::vector<foundation::Object>::const_iterator begin() const;
    std::vector<foundation::Object>::const_iterator end() const;

private:
    std::shared_ptr<PivotImpl> _pivot;
};

// The tab container. After a removal it picks the selection on its own.
class Pivot : public FrameworkElement {
public:
    Pivot();
    Pivot(std::nullptr_t) : FrameworkElement(nullptr) {}
    explicit Pivot(std::shared_ptr<foundation::ObjectImpl> impl) : FrameworkElement(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    ItemCollection Items() const;
    foundation::Object SelectedItem() const;
    int32_t SelectedIndex() const;
    void SelectedIndex(int32_t index) const;
};

} // namespace platform::ui
