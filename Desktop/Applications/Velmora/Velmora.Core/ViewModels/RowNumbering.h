#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Tarvenel/Collections/ObservableCollection.h"

namespace Velmora::Core::ViewModels
{

// A row keeps its position in the list that shows it (Number, -1 while it is in none). The list's change
// handler keeps it right with these helpers, so that reading a row's number costs nothing and a change
// renumbers only the rows that moved.
template <class Row> using RowList = Tarvenel::Collections::ObservableCollection<std::shared_ptr<Row>>;

// Numbers the rows [first, first + count) that the list has just taken in, announcing nothing: nobody
// follows a row before it is listed.
template <class Row> void NumberAddedRows(const RowList<Row>& rows, std::int32_t first, std::int32_t count)
{
    for (std::int32_t position = first; position < first + count; ++position)
    {
        rows[position]->SetNumber(position);
    }
}

// Rows that left the list have no number.
template <class Row> void UnnumberRows(const std::vector<std::shared_ptr<Row>>& removed)
{
    for (const auto& row : removed)
    {
        row->SetNumber(-1);
    }
}

// Gives the rows [first, last] that moved their new positions and announces Number on each.
template <class Row> void RenumberRows(const RowList<Row>& rows, std::int32_t first, std::int32_t last)
{
    for (std::int32_t position = first < 0 ? 0 : first; position <= last && position < rows.GetCount();
         ++position)
    {
        Row& row = *rows[position];
        row.SetNumber(position);
        row.RaisePropertyChanged(L"Number");
    }
}

} // namespace Velmora::Core::ViewModels
