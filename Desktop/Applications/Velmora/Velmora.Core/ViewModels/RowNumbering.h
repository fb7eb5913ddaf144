#pragma once

#include <cstdint>
#include <memory>

#include "Tarvenel/Collections/ObservableCollection.h"

namespace Velmora::Core::ViewModels
{

// The position of a row in the list that shows it, -1 while it is in none: a row's Number is derived, never
// stored, so it cannot go stale when rows move.
template <class Row>
std::int32_t GetRowPosition(const Tarvenel::Collections::ObservableCollection<std::shared_ptr<Row>>& rows,
                            const Row* row)
{
    for (std::int32_t position = 0; position < rows.GetCount(); ++position)
    {
        if (rows[position].get() == row)
        {
            return position;
        }
    }
    return -1;
}

} // namespace Velmora::Core::ViewModels
