#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QAbstractTableModel>
#include <QMetaObject>
#include <QVariant>

#include "Tarvenel/Collections/ObservableCollection.h"
#include "Tarvenel/ComponentModel/BindableBase.h"

namespace Velmora::Desktop
{

namespace Detail
{
template <class T> struct IsBindableRow : std::false_type
{
};
template <class Row>
struct IsBindableRow<std::shared_ptr<Row>> : std::is_base_of<Tarvenel::ComponentModel::BindableBase, Row>
{
};
} // namespace Detail

// One column of a CollectionModel: what it shows for an item, which announcements of a row change it,
// and, for an editable column (a check box), how a new value goes back to the item.
template <class T> struct CollectionColumn
{
    QString header;
    std::function<QVariant(const T& item, int role)> data;
    std::vector<std::wstring> properties;
    std::function<bool(const T& item, const QVariant& value, int role)> setData;
    std::function<Qt::ItemFlags(const T& item)> flags;
};

// A read-only column of a row view model: the text the row gives, following the named announcements.
// Numbers align right.
template <class Row>
CollectionColumn<std::shared_ptr<Row>> TextColumn(QString header, std::vector<std::wstring> properties,
                                                  std::function<QVariant(const Row&)> text)
{
    CollectionColumn<std::shared_ptr<Row>> column;
    column.header = std::move(header);
    column.properties = std::move(properties);
    column.data = [text = std::move(text)](const std::shared_ptr<Row>& row, int role) -> QVariant
    {
        if (role == Qt::DisplayRole)
        {
            return text(*row);
        }
        if (role == Qt::TextAlignmentRole)
        {
            const bool isNumber = text(*row).typeId() != QMetaType::QString;
            return QVariant::fromValue(Qt::AlignVCenter | (isNumber ? Qt::AlignRight : Qt::AlignLeft));
        }
        return {};
    };
    return column;
}

// The column of a list of names (the sample names, the output devices).
inline CollectionColumn<std::wstring> NameColumn(QString header)
{
    CollectionColumn<std::wstring> column;
    column.header = std::move(header);
    column.data = [](const std::wstring& name, int role) -> QVariant
    { return role == Qt::DisplayRole ? QVariant(QString::fromStdWString(name)) : QVariant(); };
    return column;
}

// An observable collection as a Qt table model. Each change notification becomes the matching row
// signals: an add inserts its run of rows at once, a remove removes them, a move moves one, a replace
// changes the rows' data, and a reset resets the model. A change that fills an empty list or empties a
// full one is a reset too, as a whole reload is: the views then lay out their rows once instead of
// shifting them. The model keeps its own copy of the items, brought in line
// between the begin and end signals, so views always see a consistent list even though the collection
// announces after the fact.
//
// Rows that are view models are followed too: when a row announces a property that a column shows, that
// cell is marked changed, and the marked cells are announced as one dataChanged from the event loop. The
// view models renumber every later row after an insertion or removal, so announcing each at once would
// cost a view update per row and per change.
//
// Thread: the user-interface thread only. Lifecycle: the collection outlives the model, or keepAlive holds
// its owner; Detach stops following it earlier (the model then keeps its last items).
template <class T> class CollectionModel final : public QAbstractTableModel
{
public:
    using Collection = Tarvenel::Collections::ObservableCollection<T>;
    using Column = CollectionColumn<T>;

    CollectionModel(Collection& collection, std::vector<Column> columns, std::shared_ptr<void> keepAlive = {},
                    QObject* parent = nullptr)
        : QAbstractTableModel(parent), collection(&collection), columns(std::move(columns)),
          keepAlive(std::move(keepAlive)), items(collection.begin(), collection.end())
    {
        for (std::size_t column = 0; column < this->columns.size(); ++column)
        {
            for (const std::wstring& property : this->columns[column].properties)
            {
                AddColumnOfProperty(property, column);
            }
        }
        for (const T& item : items)
        {
            Listen(item);
        }
        Renumber(0, rowCount() - 1);
        collectionToken = collection.CollectionChanged().Subscribe(
            [this](Collection&, const typename Collection::EventArgs& e) { OnCollectionChanged(e); });
    }

    ~CollectionModel() override { Detach(); }

    // Stops following the collection and its rows.
    void Detach()
    {
        if (!collection)
        {
            return;
        }
        collection->CollectionChanged().Unsubscribe(collectionToken);
        collection = nullptr;
        for (const T& item : items)
        {
            StopListening(item);
        }
    }

    const T& ItemAt(int row) const { return items.at(static_cast<std::size_t>(row)); }

    // -1 when the item is not in the model. A view model row listed once answers from the row number that the
    // model keeps as the list changes; anything else is searched for.
    int RowOf(const T& item) const
    {
        if constexpr (Detail::IsBindableRow<T>::value)
        {
            const auto found = rows.find(item.get());
            if (found == rows.end())
            {
                return -1;
            }
            if (found->second.count == 1)
            {
                return found->second.row;
            }
        }
        return FindRow(item);
    }

    // True while a change of the collection is being applied: selection changes that views make then come
    // from the model, not from the user.
    bool IsUpdating() const { return updateDepth > 0; }

    // Announces the cells marked changed now instead of from the event loop.
    void FlushAnnouncedChanges()
    {
        isFlushScheduled = false;
        int firstRow = -1;
        int lastRow = -1;
        std::uint64_t changedColumns = 0;
        for (int row = 0; row < static_cast<int>(items.size()); ++row)
        {
            if (const std::uint64_t marked = TakeMarkedColumns(items[static_cast<std::size_t>(row)]))
            {
                firstRow = firstRow < 0 ? row : firstRow;
                lastRow = row;
                changedColumns |= marked;
            }
        }
        if (firstRow >= 0)
        {
            Q_EMIT dataChanged(index(firstRow, FirstColumn(changedColumns)),
                               index(lastRow, LastColumn(changedColumns)));
        }
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(items.size());
    }

    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!IsInside(index))
        {
            return {};
        }
        return ColumnAt(index).data(ItemAt(index.row()), role);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!IsInside(index) || !ColumnAt(index).setData)
        {
            return false;
        }
        return ColumnAt(index).setData(ItemAt(index.row()), value, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!IsInside(index))
        {
            return Qt::NoItemFlags;
        }
        const Column& column = ColumnAt(index);
        return column.flags ? column.flags(ItemAt(index.row())) : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    // Rows are numbered from 0, as the view models number them.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || section < 0)
        {
            return QAbstractTableModel::headerData(section, orientation, role);
        }
        if (orientation == Qt::Vertical)
        {
            return section;
        }
        return section < static_cast<int>(columns.size()) ? columns[static_cast<std::size_t>(section)].header
                                                          : QVariant();
    }

private:
    using Action = Tarvenel::Collections::NotifyCollectionChangedAction;
    using EventArgs = typename Collection::EventArgs;

    // A row followed for its announcements; a list may hold one row twice.
    struct RowState
    {
        Tarvenel::ComponentModel::EventToken token;
        int count = 0;
        // Where the row is while it is listed once.
        int row = -1;
        std::uint64_t markedColumns = 0;
    };

    class UpdateScope
    {
    public:
        explicit UpdateScope(int& depth) : depth(depth) { ++depth; }
        UpdateScope(const UpdateScope&) = delete;
        UpdateScope& operator=(const UpdateScope&) = delete;
        ~UpdateScope() { --depth; }

    private:
        int& depth;
    };

    static int FirstColumn(std::uint64_t mask)
    {
        int column = 0;
        while ((mask & (std::uint64_t{1} << column)) == 0)
        {
            ++column;
        }
        return column;
    }

    static int LastColumn(std::uint64_t mask)
    {
        int column = 63;
        while ((mask & (std::uint64_t{1} << column)) == 0)
        {
            --column;
        }
        return column;
    }

    bool IsInside(const QModelIndex& index) const
    {
        return index.isValid() && index.row() < rowCount() && index.column() < columnCount();
    }

    const Column& ColumnAt(const QModelIndex& index) const
    {
        return columns[static_cast<std::size_t>(index.column())];
    }

    void OnCollectionChanged(const EventArgs& e)
    {
        UpdateScope scope(updateDepth);
        switch (e.GetAction())
        {
        case Action::Add:
            if (items.empty())
            {
                ResetItems();
                break;
            }
            InsertItems(e.GetNewStartingIndex(), e.GetNewItems());
            break;
        case Action::Remove:
            if (collection->GetCount() == 0)
            {
                ResetItems();
                break;
            }
            RemoveItems(e.GetOldStartingIndex(), static_cast<int>(e.GetOldItems().size()));
            break;
        case Action::Replace:
            ReplaceItems(e.GetNewStartingIndex(), e.GetNewItems());
            break;
        case Action::Move:
            MoveItem(e.GetOldStartingIndex(), e.GetNewStartingIndex());
            break;
        case Action::Reset:
            ResetItems();
            break;
        }
    }

    void InsertItems(int first, const std::vector<T>& added)
    {
        if (added.empty())
        {
            return;
        }
        beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
        items.insert(items.begin() + first, added.begin(), added.end());
        endInsertRows();
        for (const T& item : added)
        {
            Listen(item);
        }
        Renumber(first, rowCount() - 1);
    }

    void RemoveItems(int first, int count)
    {
        if (count == 0)
        {
            return;
        }
        beginRemoveRows({}, first, first + count - 1);
        std::vector<T> removed(items.begin() + first, items.begin() + first + count);
        items.erase(items.begin() + first, items.begin() + first + count);
        endRemoveRows();
        for (const T& item : removed)
        {
            StopListening(item);
        }
        Renumber(first, rowCount() - 1);
    }

    void ReplaceItems(int first, const std::vector<T>& replacements)
    {
        for (std::size_t offset = 0; offset < replacements.size(); ++offset)
        {
            T& item = items[static_cast<std::size_t>(first) + offset];
            StopListening(item);
            item = replacements[offset];
            Listen(item);
        }
        Renumber(first, first + static_cast<int>(replacements.size()) - 1);
        if (!replacements.empty())
        {
            Q_EMIT dataChanged(index(first, 0),
                               index(first + static_cast<int>(replacements.size()) - 1, columnCount() - 1));
        }
    }

    void MoveItem(int from, int to)
    {
        if (from == to)
        {
            return;
        }
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        const auto first = items.begin();
        if (from < to)
        {
            std::rotate(first + from, first + from + 1, first + to + 1);
        }
        else
        {
            std::rotate(first + to, first + from, first + from + 1);
        }
        endMoveRows();
        Renumber(std::min(from, to), std::max(from, to));
    }

    void ResetItems()
    {
        beginResetModel();
        for (const T& item : items)
        {
            StopListening(item);
        }
        items.assign(collection->begin(), collection->end());
        for (const T& item : items)
        {
            Listen(item);
        }
        Renumber(0, rowCount() - 1);
        endResetModel();
    }

    void Listen(const T& item)
    {
        if constexpr (Detail::IsBindableRow<T>::value)
        {
            RowState& state = rows[item.get()];
            if (state.count++ == 0)
            {
                const void* key = item.get();
                state.token = item->PropertyChanged().Subscribe(
                    [this, key](Tarvenel::ComponentModel::BindableBase&,
                                const Tarvenel::ComponentModel::PropertyChangedEventArgs& e)
                    { MarkChanged(key, e.GetPropertyName()); });
            }
        }
    }

    void StopListening(const T& item)
    {
        if constexpr (Detail::IsBindableRow<T>::value)
        {
            const auto found = rows.find(item.get());
            if (found == rows.end())
            {
                return;
            }
            if (--found->second.count == 0)
            {
                item->PropertyChanged().Unsubscribe(found->second.token);
                rows.erase(found);
            }
            else if (found->second.count == 1)
            {
                found->second.row = FindRow(item);
            }
        }
    }

    int FindRow(const T& item) const
    {
        const auto found = std::find(items.begin(), items.end(), item);
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    }

    // Gives the rows at [first, last] their positions: a change costs only the rows that moved.
    void Renumber(int first, int last)
    {
        if constexpr (Detail::IsBindableRow<T>::value)
        {
            for (int row = first; row <= last; ++row)
            {
                const auto found = rows.find(items[static_cast<std::size_t>(row)].get());
                if (found != rows.end())
                {
                    found->second.row = row;
                }
            }
        }
    }

    void AddColumnOfProperty(const std::wstring& property, std::size_t column)
    {
        const auto found = std::find_if(columnsByProperty.begin(), columnsByProperty.end(),
                                        [&property](const auto& entry) { return entry.first == property; });
        if (found == columnsByProperty.end())
        {
            columnsByProperty.emplace_back(property, std::uint64_t{1} << column);
            return;
        }
        found->second |= std::uint64_t{1} << column;
    }

    void MarkChanged(const void* key, const std::wstring& propertyName)
    {
        // Most announcements name what no column shows (the renumbering after every insertion and
        // removal); comparing for equality turns most of them away on the length alone.
        const auto columnMask =
            std::find_if(columnsByProperty.begin(), columnsByProperty.end(),
                         [&propertyName](const auto& entry) { return entry.first == propertyName; });
        if (columnMask == columnsByProperty.end())
        {
            return;
        }
        const auto row = rows.find(key);
        if (row == rows.end())
        {
            return;
        }
        row->second.markedColumns |= columnMask->second;
        if (!isFlushScheduled)
        {
            isFlushScheduled = true;
            QMetaObject::invokeMethod(
                this, [this] { FlushAnnouncedChanges(); }, Qt::QueuedConnection);
        }
    }

    std::uint64_t TakeMarkedColumns(const T& item)
    {
        if constexpr (Detail::IsBindableRow<T>::value)
        {
            const auto found = rows.find(item.get());
            return found == rows.end() ? 0 : std::exchange(found->second.markedColumns, 0);
        }
        else
        {
            return 0;
        }
    }

    Collection* collection;
    std::vector<Column> columns;
    std::shared_ptr<void> keepAlive;
    std::vector<T> items;
    std::vector<std::pair<std::wstring, std::uint64_t>> columnsByProperty;
    std::unordered_map<const void*, RowState> rows;
    Tarvenel::ComponentModel::EventToken collectionToken;
    bool isFlushScheduled = false;
    int updateDepth = 0;
};

} // namespace Velmora::Desktop
