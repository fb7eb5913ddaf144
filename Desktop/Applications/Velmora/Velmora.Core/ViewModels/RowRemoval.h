#pragma once

#include "Tarvenel/Collections/ObservableCollection.h"

namespace Velmora::Core::ViewModels
{

// Empties a list of rows as one removal that carries every row, not as a reset, so that its change handling
// detaches and disposes each row, and a view removes them all at once.
template <class Row> void RemoveEveryRow(Tarvenel::Collections::ObservableCollection<Row>& rows)
{
    rows.RemoveRange(0, rows.GetCount());
}

} // namespace Velmora::Core::ViewModels
