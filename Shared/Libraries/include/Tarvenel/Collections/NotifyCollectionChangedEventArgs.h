#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Tarvenel/Collections/NotifyCollectionChangedAction.h"

namespace Tarvenel::Collections
{

// Describes one change of an observable collection. A starting index that does not apply is -1.
//
// | Action  | NewItems     | NewStartingIndex | OldItems     | OldStartingIndex |
// |---------|--------------|------------------|--------------|------------------|
// | Add     | added        | where added      | none         | -1               |
// | Remove  | none         | -1               | removed      | where removed    |
// | Replace | the new item | the index        | the old item | the index        |
// | Move    | the item     | where it went    | the item     | where it was     |
// | Reset   | none         | -1               | none         | -1               |
template <class T> class NotifyCollectionChangedEventArgs
{
public:
    static NotifyCollectionChangedEventArgs Added(T item, std::int32_t index)
    {
        return {NotifyCollectionChangedAction::Add, {std::move(item)}, index, {}, -1};
    }

    // A contiguous run of items, first at index.
    static NotifyCollectionChangedEventArgs Added(std::vector<T> items, std::int32_t index)
    {
        return {NotifyCollectionChangedAction::Add, std::move(items), index, {}, -1};
    }

    static NotifyCollectionChangedEventArgs Removed(T item, std::int32_t index)
    {
        return {NotifyCollectionChangedAction::Remove, {}, -1, {std::move(item)}, index};
    }

    static NotifyCollectionChangedEventArgs Removed(std::vector<T> items, std::int32_t index)
    {
        return {NotifyCollectionChangedAction::Remove, {}, -1, std::move(items), index};
    }

    static NotifyCollectionChangedEventArgs Replaced(T newItem, T oldItem, std::int32_t index)
    {
        return {
            NotifyCollectionChangedAction::Replace, {std::move(newItem)}, index, {std::move(oldItem)}, index};
    }

    static NotifyCollectionChangedEventArgs Moved(T item, std::int32_t newIndex, std::int32_t oldIndex)
    {
        return {NotifyCollectionChangedAction::Move, {item}, newIndex, {item}, oldIndex};
    }

    static NotifyCollectionChangedEventArgs Reset()
    {
        return {NotifyCollectionChangedAction::Reset, {}, -1, {}, -1};
    }

    NotifyCollectionChangedAction GetAction() const { return action; }
    const std::vector<T>& GetNewItems() const { return newItems; }
    std::int32_t GetNewStartingIndex() const { return newStartingIndex; }
    const std::vector<T>& GetOldItems() const { return oldItems; }
    std::int32_t GetOldStartingIndex() const { return oldStartingIndex; }

private:
    NotifyCollectionChangedEventArgs(NotifyCollectionChangedAction action, std::vector<T> newItems,
                                     std::int32_t newStartingIndex, std::vector<T> oldItems,
                                     std::int32_t oldStartingIndex)
        : action(action), newItems(std::move(newItems)), newStartingIndex(newStartingIndex),
          oldItems(std::move(oldItems)), oldStartingIndex(oldStartingIndex)
    {
    }

    NotifyCollectionChangedAction action;
    std::vector<T> newItems;
    std::int32_t newStartingIndex;
    std::vector<T> oldItems;
    std::int32_t oldStartingIndex;
};

} // namespace Tarvenel::Collections
