/*
 * Shows the multisamples as a three-column table and ties it to the main window view model. The
 * model supplies the rows, the selection binding joins the table's selection to
 * SelectedMultisample, and the list commands act through the view model's own command objects. The
 * pane keeps no multisample data of its own, so the view model has to outlive it.
 */
#include "Windows/MultisamplePane.h"

#include <QAction>
#include <QTableView>
#include <QVBoxLayout>

#include "Binding/CollectionModel.h"
#include "Binding/CommandBinding.h"
#include "Binding/SelectionBinding.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "Windows/ListCommands.h"
#include "Windows/ListPane.h"

namespace Velmora::Desktop
{

using Core::ViewModels::MainWindowViewModel;
using Core::ViewModels::MultisampleViewModel;

MultisamplePane::MultisamplePane(MainWindowViewModel& viewModel, PropertyBinding& viewModelBinding,
                                 const ErrorReporter& errorReporter, QWidget* parent)
    : QWidget(parent), list(new ListPane(tr("Multisamples"), new QTableView, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);

    // Each column pairs its heading with the row property it shows and a getter for the cell; the
    // property name has to match what the getter reads.
    auto* model = new CollectionModel<std::shared_ptr<MultisampleViewModel>>(
        viewModel.GetMultisamples(),
        {TextColumn<MultisampleViewModel>(tr("Name"), {L"Name"},
                                          [](const MultisampleViewModel& row)
                                          { return QString::fromStdWString(row.GetName()); }),
         TextColumn<MultisampleViewModel>(tr("Zones"), {L"IndexCount"},
                                          [](const MultisampleViewModel& row)
                                          { return row.GetIndexCount(); }),
         TextColumn<MultisampleViewModel>(tr("Offsets"), {L"OffsetCount"},
                                          [](const MultisampleViewModel& row)
                                          { return row.GetOffsetCount(); })},
        {}, this);
    QTableView& view = list->GetView();
    // View and model meet only in this binding. Its lambdas hold the view model by reference, and
    // a selection is passed on as a shared pointer to the row.
    new SelectionBinding<MultisampleViewModel>(
        view, *model, viewModelBinding, L"SelectedMultisample",
        [&viewModel] { return viewModel.GetSelectedMultisample(); },
        [&viewModel](std::shared_ptr<MultisampleViewModel> row)
        { viewModel.SetSelectedMultisample(std::move(row)); },
        errorReporter);
    // Done during construction because MainWindow::BuildLayout asks the list for its fitted width
    // soon afterwards, to divide the splitter.
    list->FitColumns({ListPane::LongName});

    // The commands are handed over by address and stay the view model's.
    ListCommands::Add(*list, errorReporter,
                      {{ListCommands::Append, &viewModel.GetAppendMultisampleCommand()},
                       {ListCommands::Insert, &viewModel.GetInsertMultisampleCommand()},
                       {ListCommands::Copy, &viewModel.GetCopyMultisampleCommand()},
                       {ListCommands::Up, &viewModel.GetUpMultisampleCommand()},
                       {ListCommands::Down, &viewModel.GetDownMultisampleCommand()},
                       {ListCommands::Remove, &viewModel.GetRemoveMultisampleCommand()}});
}

} // namespace Velmora::Desktop
