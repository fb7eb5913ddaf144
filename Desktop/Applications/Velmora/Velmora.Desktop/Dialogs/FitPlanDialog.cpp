/*
 * Shows a finished fit plan as a read-only table with a row for each file and a summary below, and
 * asks whether to import at those rates. Ask creates the dialog, has the caller's function run it
 * and writes the outcome into the context. The constructor fills the table through List, which
 * also decides whether importing is possible. The rates, sizes and losses come from the planner
 * and are only formatted here.
 */
#include "Dialogs/FitPlanDialog.h"

#include <cmath>

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ViewModels/FitPlanner.h"

namespace Velmora::Desktop
{
namespace
{

// The header labels and the cells array in List follow this order, so a new column has to be added
// in all three places. ColumnCount stays last because it sizes the table and the array.
enum Column
{
    FileColumn,
    RateColumn,
    SecondsColumn,
    BytesColumn,
    LossColumn,
    ColumnCount,
};

QString DescribeLoss(const Core::ViewModels::FitPlanner::Row& row)
{
    // A row without a rate has no loss to speak of and stays blank, while a row with a rate but no
    // loss value says "none". A loss of -41.26 is shown as -41.3.
    if (!row.samplingRate)
    {
        return {};
    }
    return row.lossDecibels ? QString::number(*row.lossDecibels, 'f', 1) : QObject::tr("none");
}

QString DescribeSummary(const Core::ViewModels::FitPlanner& planner)
{
    const auto& fit = planner.GetFit();
    const auto& plan = planner.GetPlan();
    const QString total =
        QObject::tr("%1 bytes of %2 free").arg(plan.GetTotalByteCount()).arg(plan.GetFreeByteCount());
    // Missing bytes are tested before the loss, so a plan that does not fit is never described as
    // one with an acceptable or absent loss.
    if (fit.GetMissingByteCount() > 0)
    {
        return QObject::tr("These files do not fit even at the lowest rates: %1, %2 bytes are missing.")
            .arg(total)
            .arg(fit.GetMissingByteCount());
    }
    // A worst loss that is not finite is worded as no loss; formatted as a number it would show up
    // as "inf" or "nan".
    if (!std::isfinite(fit.GetWorstLoss()))
    {
        return QObject::tr("At these rates the files take %1, with no loss.").arg(total);
    }
    return QObject::tr("At these rates the files take %1; the worst loss is %2 dB.")
        .arg(total)
        .arg(QString::number(fit.GetWorstLoss(), 'f', 1));
}

} // namespace

FitPlanDialog::FitPlanDialog(const Context& context, QWidget* parent)
    : QDialog(parent), table(new QTableWidget(0, ColumnCount, this)), summary(new QLabel(this))
{
    setWindowTitle(tr("Fit the Sample Memory"));
    auto* intro = new QLabel(tr("Each file at the highest rate that lets all of them fit the free sample "
                                "memory. The loss is the share of a sound's energy above half its new rate, "
                                "which the lower rate removes."),
                             this);
    intro->setWordWrap(true);
    table->setAccessibleName(tr("Fit plan"));
    table->setHorizontalHeaderLabels({tr("File"), tr("Rate Hz"), tr("Seconds"), tr("Bytes"), tr("Loss dB")});
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(FileColumn, QHeaderView::Stretch);
    summary->setAccessibleName(tr("Total against free"));
    summary->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only the text of the standard button changes. It keeps its accept role, so the accepted
    // signal still comes from it.
    importButton = buttons->button(QDialogButtonBox::Ok);
    importButton->setText(tr("&Import at These Rates"));
    importButton->setAccessibleName(tr("Import at these rates"));
    cancelButton = buttons->button(QDialogButtonBox::Cancel);
    cancelButton->setAccessibleName(tr("Cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(table);
    layout->addWidget(summary);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(640, 360);
    // Comes last because List enables and focuses the two buttons fetched above.
    List(context);
}

// The run function decides how the dialog is shown and returns its result code. Shown is set
// whatever the answer, so a cancelled dialog can be told from one that was never asked.
void FitPlanDialog::Ask(QWidget* parent, Context& context, const std::function<int(QDialog&)>& run)
{
    FitPlanDialog dialog(context, parent);
    const bool isAccepted = run(dialog) == QDialog::Accepted;
    context.SetShown(true);
    // The dialog is still alive here, so its button can be asked. A run that returns Accepted
    // while Import is disabled does not confirm the request.
    context.SetConfirmed(isAccepted && dialog.GetImportButton().isEnabled());
}

void FitPlanDialog::List(const Context& context)
{
    const auto& planner = context.GetPlanner();
    const auto& rows = planner.GetRows();
    table->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    {
        const auto& row = rows[static_cast<std::size_t>(i)];
        const bool hasRate = row.samplingRate.has_value();
        const QString name = QFileInfo(QString::fromStdWString(row.fileName)).fileName();
        // The cells stand in the order of Column. A file with a problem has it added to its name,
        // as in "kick.wav (reason)". Without a rate the rate and seconds stay blank, but the byte
        // count is still written.
        const QString cells[ColumnCount] = {
            row.problem.empty() ? name : tr("%1 (%2)").arg(name, QString::fromStdWString(row.problem)),
            hasRate ? QString::number(*row.samplingRate, 'f', 0) : QString(),
            hasRate ? QString::number(row.seconds, 'f', 2) : QString(),
            QString::number(row.byteCount),
            DescribeLoss(row),
        };
        for (int column = 0; column < ColumnCount; ++column)
        {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column != FileColumn)
            {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // The table takes ownership of the item.
            table->setItem(i, column, item);
        }
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setSectionResizeMode(FileColumn, QHeaderView::Stretch);
    summary->setText(DescribeSummary(planner));
    // Ask reads this state again for its answer, so the button is also the record of whether the
    // plan may be imported.
    importButton->setEnabled(planner.GetPlan().Fits());
    // The answer has the focus, not a cell of the table, which only shows.
    table->setCurrentCell(-1, -1);
    (importButton->isEnabled() ? importButton : cancelButton)->setFocus();
}

} // namespace Velmora::Desktop
