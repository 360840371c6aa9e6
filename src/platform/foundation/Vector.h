#pragma once

#include "platform/foundation/Errors.h"
#include "platform/foundation/Object.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::foundation {

template <class T>
class Vector;

// The items of a collection, kept by the object they belong to, with what
// adding or removing one does to it (a panel shows its child, a tab view
// its page). Nothing null is ever added.
template <class T>
class VectorStore {
public:
    // Shows the item in the owner before it is added; throwing refuses it.
    using AddingHandler = std::function<void(T const& item)>;
    // Takes the item out of the owner before it is removed.
    using RemovingHandler = std::function<void(uint32_t index)>;

    explicit VectorStore(std::string nullItemMessage, AddingHandler adding = {}, RemovingHandler removing = {})
        : _nullItemMessage(std::move(nullItemMessage)), _adding(std::move(adding)), _removing(std::move(removing))
    {
    }
    VectorStore(VectorStore const&) = delete;
    VectorStore& operator=(VectorStore const&) = delete;

    std::vector<T> const& Items() const noexcept { return _items; }
    // The owner moved the item at `from` to `to` itself (a tab dragged).
    void Moved(uint32_t from, uint32_t to)
    {
        if (from >= _items.size() || to >= _items.size() || from == to)
            return;
        T item = std::move(_items[from]);
        _items.erase(_items.begin() + from);
        _items.insert(_items.begin() + to, std::move(item));
    }

private:
    friend class Vector<T>;

    std::string _nullItemMessage;
    AddingHandler _adding;
    RemovingHandler _removing;
    std::vector<T> _items;
};

// An ordered collection of handles. An index past the end raises
// OutOfRangeError; adding a null item, InvalidArgumentError.
template <class T>
class Vector {
public:
    // A collection of its own.
    explicit Vector(std::shared_ptr<VectorStore<T>> store) : _store(std::move(store)) {}
    // The collection kept in `store`, a part of `owner`, which it keeps alive.
    Vector(std::shared_ptr<ObjectImpl> owner, VectorStore<T>& store) : _store(std::move(owner), &store) {}

    uint32_t Size() const noexcept { return uint32_t(_store->_items.size()); }

    T GetAt(uint32_t index) const
    {
        CheckIndex(index);
        return _store->_items[index];
    }

    // Finds the item by identity.
    bool IndexOf(T const& item, uint32_t& index) const
    {
        auto const& items = _store->_items;
        auto found = std::find(items.begin(), items.end(), item);
        if (found == items.end())
            return false;
        index = uint32_t(found - items.begin());
        return true;
    }

    void Append(T const& item) const
    {
        if (!item)
            throw InvalidArgumentError(_store->_nullItemMessage);
        if (_store->_adding)
            _store->_adding(item);
        _store->_items.push_back(item);
    }

    void RemoveAt(uint32_t index) const
    {
        CheckIndex(index);
        if (_store->_removing)
            _store->_removing(index);
        _store->_items.erase(_store->_items.begin() + index);
    }

    void Clear() const
    {
        while (Size() > 0)
            RemoveAt(Size() - 1);
    }

    typename std::vector<T>::const_iterator begin() const noexcept { return _store->_items.cbegin(); }
    typename std::vector<T>::const_iterator end() const noexcept { return _store->_items.cend(); }

private:
    void CheckIndex(uint32_t index) const
    {
        if (index >= _store->_items.size())
            throw OutOfRangeError(index, _store->_items.size());
    }

    std::shared_ptr<VectorStore<T>> _store;
};

} // namespace platform::foundation
