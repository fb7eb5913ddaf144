#pragma once

#include "Tarvenel/Collections/ObservableCollection.h"

namespace Velmora::Core::ViewModels
{

// Empties a list of rows one row at a time, so that its change handling detaches and disposes each row. From
// the back, so that no remaining row changes its number: the emptying stays linear in the rows.
template <class Row> void RemoveRowsFromBack(Tarvenel::Collections::ObservableCollection<Row>& rows)
{
    while (rows.GetCount() > 0)
    {
        rows.RemoveAt(rows.GetCount() - 1);
    }
}

} // namespace Velmora::Core::ViewModels
