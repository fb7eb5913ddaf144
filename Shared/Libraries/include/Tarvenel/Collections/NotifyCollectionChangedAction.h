#pragma once

namespace Tarvenel::Collections
{

// What happened to an observable collection; the values are the desktop platform's.
enum class NotifyCollectionChangedAction
{
    Add = 0,
    Remove = 1,
    Replace = 2,
    Move = 3,
    Reset = 4,
};

} // namespace Tarvenel::Collections
