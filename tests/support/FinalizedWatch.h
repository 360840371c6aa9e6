/*
 * Counts which of a set of GObjects are still alive, through weak references that leave their
 * reference counts alone. GLib calls back with the entry of an object that goes away, the callback
 * sets its flag, and the count reads the flags.
 */
#pragma once

#include <glib-object.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace quorvi::test {

// Watches objects without holding them: how many are not finalized yet.
class FinalizedWatch {
public:
    template <class T>
    explicit FinalizedWatch(std::initializer_list<T*> objects)
    {
        for (T* object : objects) {
            // Entries live on the heap because GLib keeps their addresses, which must not move
            // when the vector grows.
            _entries.push_back(std::make_unique<Entry>(Entry{G_OBJECT(object)}));
            g_object_weak_ref(G_OBJECT(object), &Finalized, _entries.back().get());
        }
    }
    FinalizedWatch(FinalizedWatch const&) = delete;
    FinalizedWatch& operator=(FinalizedWatch const&) = delete;
    ~FinalizedWatch()
    {
        // Drops the callbacks still pending, which would otherwise write into freed entries.
        // Flagged entries are skipped because their object pointer is no longer valid.
        for (auto const& entry : _entries)
            if (!entry->finalized)
                g_object_weak_unref(entry->object, &Finalized, entry.get());
    }

    std::size_t Alive() const
    {
        return std::size_t(
            std::count_if(_entries.begin(), _entries.end(), [](auto const& e) { return !e->finalized; }));
    }

private:
    struct Entry {
        GObject* object;
        bool finalized = false;
    };
    static void Finalized(gpointer entry, GObject*) { static_cast<Entry*>(entry)->finalized = true; }

    std::vector<std::unique_ptr<Entry>> _entries;
};

} // namespace quorvi::test
