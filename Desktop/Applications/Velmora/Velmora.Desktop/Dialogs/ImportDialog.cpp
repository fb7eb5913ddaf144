/*
 * Builds a window with two lists of check boxes over a view model's multisamples and samples. A
 * tick is written straight into the row's own view model through the column that CheckColumn
 * describes, and the buttons above each list run the view model's commands for the whole list. The
 * selection therefore lives in the view model, and accepting or rejecting ends the dialog without
 * copying anything.
 */
#include "Dialogs/ImportDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "Binding/CollectionModel.h"
#include "Binding/CommandBinding.h"
#include "ViewModels/ImportMultisampleViewModel.h"
#include "ViewModels/ImportSampleViewModel.h"
#include "ViewModels/ImportWindowViewModel.h"

namespace Velmora::Desktop
{
namespace
{

using Core::ViewModels::ImportMultisampleViewModel;
using Core::ViewModels::ImportSampleViewModel;

// A name with the check box that selects the row; dependent rows (a sample a checked multisample needs)
// keep their check and cannot be changed.
template <class Row> CollectionColumn<std::shared_ptr<Row>> CheckColumn(const QString& header)
{
    // One description serves both row types. It holds the header, a reader that answers by role,
    // the names of two row properties, a writer for the check state, and the flags that decide
    // whether the row can be changed.
    return {header,
            [](const std::shared_ptr<Row>& row, int role) -> QVariant
            {
                if (role == Qt::DisplayRole)
                {
                    return QString::fromStdWString(row->GetName());
                }
                if (role == Qt::CheckStateRole)
                {
                    return row->IsSelected() ? Qt::Checked : Qt::Unchecked;
                }
                // An invalid value for the other roles leaves fonts, colours and alignment to the
                // view's defaults.
                return {};
            },
            {L"IsSelected", L"IsIndependent"},
            [](const std::shared_ptr<Row>& row, const QVariant& value, int role)
            {
                // The name is not editable: a write in another role is refused and changes
                // nothing.
                if (role != Qt::CheckStateRole)
                {
                    return false;
                }
                // Only a full check selects the row; a partial check would count as cleared.
                row->SetIsSelected(value.value<Qt::CheckState>() == Qt::Checked);
                return true;
            },
            [](const std::shared_ptr<Row>& row)
            {
                Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
                // The test is made at compile time, so IsIndependent is required of the sample row
                // type alone. A dependent sample lacks the enabled flag: its box still shows the
                // check but does not react to the user.
                if constexpr (std::is_same_v<Row, ImportSampleViewModel>)
                {
                    return row->IsIndependent() ? flags | Qt::ItemIsEnabled : flags;
                }
                return flags | Qt::ItemIsEnabled;
            }};
}

// The action is a child of parent and carries the command. MakeList later makes it the default
// action of a tool button, which takes its text and enabled state from it.
QAction* MakeCommandAction(QObject* parent, const QString& text,
                           Core::ViewModels::ImportWindowViewModel::ICommand& command,
                           const ErrorReporter& errorReporter)
{
    auto* action = new QAction(text, parent);
    new CommandBinding(*action, errorReporter, &command);
    return action;
}

void PrepareView(QTableView* view)
{
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->hide();
    // Rows cannot be highlighted, so the check box is the one mark of what is chosen.
    view->setSelectionMode(QAbstractItemView::NoSelection);
}

} // namespace

ImportDialog::ImportDialog(std::shared_ptr<ViewModel> viewModel, const ErrorReporter& errorReporter,
                           QWidget* parent)
    : QDialog(parent), viewModel(std::move(viewModel)), multisampleView(new QTableView(this)),
      sampleView(new QTableView(this))
{
    setWindowTitle(tr("Import"));
    // Taken from the member, since the parameter of the same name has been moved from by now.
    ViewModel& model = *this->viewModel;
    multisampleView->setModel(new CollectionModel(
        model.GetMultisamples(), {CheckColumn<ImportMultisampleViewModel>(tr("Multisample"))},
        this->viewModel, multisampleView));
    sampleView->setModel(new CollectionModel(
        model.GetSamples(), {CheckColumn<ImportSampleViewModel>(tr("Sample"))}, this->viewModel, sampleView));
    PrepareView(multisampleView);
    PrepareView(sampleView);

    auto* lists = new QHBoxLayout;
    // MakeList places each view in a new widget with its heading and buttons, so the two lists can
    // stand side by side with equal treatment.
    lists->addWidget(MakeList(
        tr("Multisamples"), multisampleView,
        {MakeCommandAction(this, tr("Check all"), model.GetCheckAllMultisamplesCommand(), errorReporter),
         MakeCommandAction(this, tr("Clear all"), model.GetUncheckAllMultisamplesCommand(), errorReporter)}));
    lists->addWidget(MakeList(
        tr("Samples"), sampleView,
        {MakeCommandAction(this, tr("Check all"), model.GetCheckAllSamplesCommand(), errorReporter),
         MakeCommandAction(this, tr("Clear all"), model.GetUncheckAllSamplesCommand(), errorReporter)}));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The button keeps its accept role under the new text, so it still triggers the accepted
    // signal.
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Import"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(tr("Choose what to import. A checked multisample brings the samples it plays."), this));
    // The stretch gives the extra height to the lists, while the explanation and the buttons keep
    // theirs.
    layout->addLayout(lists, 1);
    layout->addWidget(buttons);
    resize(720, 480);
}

// Adding the view to the layout of the new widget makes it that widget's child, although the
// constructor created it as a child of the dialog. The dialog's pointer to it stays valid.
QWidget* ImportDialog::MakeList(const QString& title, QTableView* view, const QList<QAction*>& actions)
{
    auto* list = new QWidget(this);
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QHBoxLayout;
    // The title takes the spare width, which pushes the buttons to the right edge.
    heading->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(title), list), 1);
    for (QAction* action : actions)
    {
        // The default action supplies the button's text, enabled state and click, so the button
        // needs no connection of its own.
        auto* button = new QToolButton(list);
        button->setDefaultAction(action);
        heading->addWidget(button);
    }
    layout->addLayout(heading);
    layout->addWidget(view, 1);
    return list;
}

} // namespace Velmora::Desktop
