#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "Orbilex/Core/ThrowHelpers.h"
#include "Tarvenel/Collections/NotifyCollectionChangedEventArgs.h"
#include "Tarvenel/ComponentModel/EventSource.h"

namespace Tarvenel::Collections
{

// A list that announces every change through CollectionChanged, after the change, with the collection as
// sender (see NotifyCollectionChangedEventArgs for what each action carries). Indices are signed 32-bit, as
// the view models count rows; one outside the list is refused with OutOfRangeException.
//
// Reentrancy: while CollectionChanged is being raised, a change of this collection is refused (E_FAIL) if
// more than one handler listens, because the others would receive the notifications out of order. A sole
// handler may change the collection it is handling.
//
// Thread: the user-interface thread only. Lifecycle: not copyable, because handlers hold on to it; a handler
// must not destroy the collection that is calling it.
template <class T> class ObservableCollection
{
public:
    using EventArgs = NotifyCollectionChangedEventArgs<T>;
    using CollectionChangedEvent = ComponentModel::Event<ObservableCollection&, const EventArgs&>;
    using const_iterator = typename std::vector<T>::const_iterator;

    ObservableCollection() = default;
    // Starts with these items, announcing nothing.
    explicit ObservableCollection(std::vector<T> items) : items(std::move(items)) { RequireCountFits(0); }

    ObservableCollection(const ObservableCollection&) = delete;
    ObservableCollection& operator=(const ObservableCollection&) = delete;

    CollectionChangedEvent& CollectionChanged() { return collectionChanged; }

    std::int32_t GetCount() const { return static_cast<std::int32_t>(items.size()); }

    const T& operator[](std::int32_t index) const
    {
        RequireIndex(index, GetCount() - 1);
        return items[static_cast<std::size_t>(index)];
    }

    // The first position of an equal item, -1 when there is none.
    std::int32_t IndexOf(const T& item) const
    {
        const auto found = std::find(items.begin(), items.end(), item);
        return found == items.end() ? -1 : static_cast<std::int32_t>(found - items.begin());
    }

    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }

    void Add(T item) { Insert(GetCount(), std::move(item)); }

    // index runs from 0 to GetCount(); at GetCount() the item is appended.
    void Insert(std::int32_t index, T item)
    {
        CheckReentrancy();
        RequireIndex(index, GetCount());
        RequireCountFits(1);
        items.insert(At(index), item);
        Announce(EventArgs::Added(std::move(item), index));
    }

    // Inserts a run of items, the first at index, announced as one addition; an empty run announces nothing.
    void InsertRange(std::int32_t index, std::vector<T> added)
    {
        CheckReentrancy();
        RequireIndex(index, GetCount());
        RequireCountFits(added.size());
        if (added.empty())
        {
            return;
        }
        items.insert(At(index), added.begin(), added.end());
        Announce(EventArgs::Added(std::move(added), index));
    }

    void RemoveAt(std::int32_t index)
    {
        CheckReentrancy();
        RequireIndex(index, GetCount() - 1);
        T removed = std::move(items[static_cast<std::size_t>(index)]);
        items.erase(At(index));
        Announce(EventArgs::Removed(std::move(removed), index));
    }

    // Removes count items from index on, announced as one removal; none announces nothing.
    void RemoveRange(std::int32_t index, std::int32_t count)
    {
        CheckReentrancy();
        RequireIndex(index, GetCount());
        RequireIndex(count, GetCount() - index);
        if (count == 0)
        {
            return;
        }
        std::vector<T> removed(std::make_move_iterator(At(index)),
                               std::make_move_iterator(At(index + count)));
        items.erase(At(index), At(index + count));
        Announce(EventArgs::Removed(std::move(removed), index));
    }

    // Replaces the item at index; announced even when the new item equals the old one.
    void SetItem(std::int32_t index, T item)
    {
        CheckReentrancy();
        RequireIndex(index, GetCount() - 1);
        T old = std::exchange(items[static_cast<std::size_t>(index)], item);
        Announce(EventArgs::Replaced(std::move(item), std::move(old), index));
    }

    // Takes the item at oldIndex out and puts it back at newIndex; announced even when the two are equal.
    void Move(std::int32_t oldIndex, std::int32_t newIndex)
    {
        CheckReentrancy();
        RequireIndex(oldIndex, GetCount() - 1);
        RequireIndex(newIndex, GetCount() - 1);
        if (oldIndex < newIndex)
        {
            std::rotate(At(oldIndex), At(oldIndex) + 1, At(newIndex) + 1);
        }
        else
        {
            std::rotate(At(newIndex), At(oldIndex), At(oldIndex) + 1);
        }
        Announce(EventArgs::Moved(items[static_cast<std::size_t>(newIndex)], newIndex, oldIndex));
    }

    // Announced as a reset, which carries no items.
    // The items live until the reset has been announced: a handler, or an item's own destructor, then
    // finds the collection already empty and consistent.
    void Clear()
    {
        CheckReentrancy();
        std::vector<T> removed;
        removed.swap(items);
        Announce(EventArgs::Reset());
    }

private:
    // Counts the raises in progress, also when a handler's error unwinds one.
    class RaiseScope
    {
    public:
        explicit RaiseScope(std::int32_t& depth) : depth(depth) { ++depth; }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        ~RaiseScope() { --depth; }

    private:
        std::int32_t& depth;
    };

    typename std::vector<T>::iterator At(std::int32_t index) { return items.begin() + index; }

    static void RequireIndex(std::int32_t index, std::int32_t last)
    {
        _ThrowIfOutOfRange<std::int32_t>(index, 0, last);
    }

    void RequireCountFits(std::size_t added) const
    {
        constexpr auto limit = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
        _ThrowIfFailed(items.size() > limit - added ? Orbilex::Core::E_OUTOFMEMORY : Orbilex::Core::S_OK);
    }

    void CheckReentrancy() const { _ThrowIfTrue(raiseDepth > 0 && collectionChanged.GetHandlerCount() > 1); }

    void Announce(const EventArgs& args)
    {
        RaiseScope scope(raiseDepth);
        collectionChanged.Raise(*this, args);
    }

    std::vector<T> items;
    std::int32_t raiseDepth = 0;
    ComponentModel::EventSource<ObservableCollection&, const EventArgs&> collectionChanged;
};

} // namespace Tarvenel::Collections
