#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QObject>

#include "Binding/CollectionModel.h"
#include "Binding/ErrorReporter.h"
#include "Binding/PropertyBinding.h"

namespace Velmora::Desktop
{

// Keeps the selected row of a view and a view model's selection property in step. The user's choice goes
// to the view model; the view model's announcement, or a change of the list, puts the view right. While
// the model applies a change of the list, the selection changes the view makes on its own are not the
// user's and go nowhere, so a view model never sees a selection it did not make in the middle of a
// command.
//
// Thread: the user-interface thread only. Lifecycle: lives no longer than the view, the model and the
// owner binding (make it a child of the view).
template <class Row> class SelectionBinding final : public QObject
{
public:
    using RowPointer = std::shared_ptr<Row>;
    using Model = CollectionModel<RowPointer>;

    SelectionBinding(QAbstractItemView& view, Model& model, PropertyBinding& owner,
                     std::wstring_view property, std::function<RowPointer()> get,
                     std::function<void(RowPointer)> set, const ErrorReporter& errorReporter)
        : QObject(&view), view(view), model(model), get(std::move(get)), set(std::move(set)),
          errorReporter(errorReporter)
    {
        // The view makes a selection model per model and leaves the previous one to its owner.
        QItemSelectionModel* const previousSelection = view.selectionModel();
        view.setModel(&model);
        if (previousSelection)
        {
            previousSelection->deleteLater();
        }
        connect(view.selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { OnViewSelectionChanged(); });
        connect(&model, &QAbstractItemModel::rowsInserted, this, [this] { ApplyToView(false); });
        connect(&model, &QAbstractItemModel::rowsRemoved, this, [this] { ApplyToView(false); });
        connect(&model, &QAbstractItemModel::rowsMoved, this, [this] { ApplyToView(false); });
        connect(&model, &QAbstractItemModel::modelReset, this, [this] { ApplyToView(false); });
        owner.On({property}, this, [this] { ApplyToView(true); });
        ApplyToView(true);
    }

private:
    int SelectedRow() const
    {
        const QModelIndexList rows = view.selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.front().row();
    }

    void OnViewSelectionChanged()
    {
        if (isApplying || model.IsUpdating())
        {
            return;
        }
        const int row = SelectedRow();
        const RowPointer chosen = row < 0 ? nullptr : model.ItemAt(row);
        errorReporter.Run([&] { set(chosen); });
        ApplyToView(true);
    }

    void ApplyToView(bool reveal)
    {
        const RowPointer selected = get();
        const int shown = SelectedRow();
        // Nothing selected and nothing shown: the common case while a long list fills, decided without a
        // search through the rows.
        if (!selected && shown < 0)
        {
            return;
        }
        const int row = selected ? model.RowOf(selected) : -1;
        if (row == shown && (row < 0 || view.selectionModel()->currentIndex().row() == row))
        {
            return;
        }
        isApplying = true;
        QItemSelectionModel& selection = *view.selectionModel();
        if (row < 0)
        {
            selection.clear();
        }
        else
        {
            const QModelIndex index = model.index(row, 0);
            selection.setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            if (reveal)
            {
                view.scrollTo(index);
            }
        }
        isApplying = false;
    }

    QAbstractItemView& view;
    Model& model;
    std::function<RowPointer()> get;
    std::function<void(RowPointer)> set;
    const ErrorReporter& errorReporter;
    bool isApplying = false;
};

} // namespace Velmora::Desktop
