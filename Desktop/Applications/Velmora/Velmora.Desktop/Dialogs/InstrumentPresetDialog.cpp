/*
 * Lets the user pick one preset of an instrument file, together with a velocity, a way to choose
 * the rates and a name for the result. List computes an import plan for each entry and fills the
 * table, ShowMatches hides the rows that the search rules out and moves the selection if needed,
 * and UpdateAcceptance sets the suggested name and the Import button. A changed control enters
 * this chain at the step it affects, and the later steps follow. The rows are sorted, so the cells
 * carry the index of their entry in the file, and the getters read the answer from the widgets.
 */
#include "Dialogs/InstrumentPresetDialog.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Tools/InstrumentFile.h"
#include "Tools/InstrumentImportPlan.h"
#include "Tools/NoteName.h"
#include "Views/MemoryMeter.h"

namespace Velmora::Desktop
{
namespace
{

using Core::Tools::NoteName;

// The rate choice's entries, in its order.
enum RateEntry
{
    OwnRates,
    FixedRate,
    FittedRates,
};

// The header labels and the cells array in List follow this order; ColumnCount stays last because
// it sizes both the table and the array.
enum Column
{
    PresetColumn,
    NameColumn,
    KeysColumn,
    ZonesColumn,
    StereoColumn,
    BytesColumn,
    ColumnCount,
};

QString DescribeKeys(const std::optional<std::pair<int, int>>& keys)
{
    // Keys that are not set, as the optional allows, read "none" instead of a range.
    return keys ? QString::fromStdWString(NoteName::FormatWithNumber(keys->first)) + QStringLiteral(" to ") +
                      QString::fromStdWString(NoteName::FormatWithNumber(keys->second))
                : QObject::tr("none");
}

// A bank:program from its start, or a program alone.
bool PresetMatches(const QString& preset, const QString& text)
{
    // For the preset "0:12", the text "0:1" matches from the start and "12" matches as the whole
    // program, but "2" does not match, because the colon has to stand right before it.
    return preset.startsWith(text) || preset.endsWith(QLatin1Char(':') + text);
}

} // namespace

InstrumentPresetDialog::InstrumentPresetDialog(const Core::Tools::InstrumentFile& file,
                                               std::uint64_t freeBytes, QWidget* parent)
    : QDialog(parent), file(file), freeBytes(freeBytes), velocity(new QSpinBox(this)),
      rateChoice(new QComboBox(this)), rate(new QSpinBox(this)),
      table(new QTableWidget(0, ColumnCount, this)), memory(new QLabel(this)), search(new QLineEdit(this)),
      multisampleName(new QLineEdit(this))
{
    setWindowTitle(tr("Import Instrument"));
    velocity->setRange(1, 127);
    velocity->setValue(100);
    velocity->setAccessibleName(tr("Velocity"));
    velocity->setToolTip(tr("The regions that play at this velocity become the zones"));
    // The entries stand in the order of RateEntry, whose values are compared with the current
    // index: "Fixed rate" has index 1, which is FixedRate. Reordering one without the other would
    // swap their meaning.
    rateChoice->addItems({tr("Own rates"), tr("Fixed rate"), tr("Fit the free memory")});
    rateChoice->setAccessibleName(tr("Rate"));
    rateChoice->setToolTip(
        tr("The sounds' own rates; one rate for all; or each sound's rate chosen so that "
           "the preset fits the free memory with the least loss, shown before the import"));
    rate->setRange(8000, 96000);
    rate->setValue(32000);
    rate->setSuffix(tr(" Hz"));
    rate->setAccessibleName(tr("Fixed rate"));
    // Agrees with the first entry, the sounds' own rates; the handler below enables the box when
    // the fixed rate is chosen.
    rate->setEnabled(false);
    table->setAccessibleName(tr("Presets"));
    table->setHorizontalHeaderLabels(
        {tr("Preset"), tr("Name"), tr("Keys"), tr("Zones"), tr("Stereo"), tr("Memory")});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    // Each figure on one line, whole; the name takes the room that is left.
    table->setWordWrap(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the line above, which sets the mode of all columns at once and would undo this
    // one.
    table->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    search->setPlaceholderText(tr("Name or bank:program"));
    search->setAccessibleName(tr("Search presets"));
    search->setMinimumWidth(280);
    memory->setAccessibleName(tr("Free sample memory"));
    memory->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    importButton = buttons->button(QDialogButtonBox::Ok);
    importButton->setText(tr("&Import"));
    importButton->setAccessibleName(tr("Import"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(tr("Cancel"));
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(tr("&Search:"), search);
    form->addRow(tr("&Velocity:"), velocity);
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(rateChoice);
    rateRow->addWidget(rate);
    rateRow->addStretch();
    auto* rateLabel = new QLabel(tr("&Rate:"), this);
    rateLabel->setBuddy(rateChoice);
    form->addRow(rateLabel, rateRow);
    multisampleName->setAccessibleName(tr("Multisample name"));
    multisampleName->setToolTip(
        tr("The name of the multisample made (NAME-L and NAME-R for a stereo preset); "
           "the preset's own when left empty"));
    multisampleName->setMinimumWidth(280);
    auto* nameForm = new QFormLayout;
    nameForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    nameForm->addRow(tr("Multisample &name:"), multisampleName);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(table);
    layout->addLayout(nameForm);
    layout->addWidget(memory);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The signals are connected after the starting values are set, so building the dialog does not
    // list the presets early; the call at the end does it.
    connect(velocity, &QSpinBox::valueChanged, this, &InstrumentPresetDialog::List);
    connect(rateChoice, &QComboBox::currentIndexChanged, this,
            [this](int entry)
            {
                rate->setEnabled(entry == FixedRate);
                // Listed again for each choice, since the rate changes the byte counts and fitting
                // changes which presets can be chosen.
                List();
            });
    connect(rate, &QSpinBox::valueChanged, this, &InstrumentPresetDialog::List);
    connect(table, &QTableWidget::itemSelectionChanged, this, &InstrumentPresetDialog::UpdateAcceptance);
    connect(search, &QLineEdit::textChanged, this, &InstrumentPresetDialog::ShowMatches);
    connect(table, &QTableWidget::cellDoubleClicked, this,
            [this]
            {
                // A double click goes no further than the Import button would: a preset that
                // cannot be chosen does not close the dialog.
                if (importButton->isEnabled())
                {
                    accept();
                }
            });
    resize(760, 480);
    // Needs the widgets and the Import button to exist, because List ends by updating the button
    // and the name field.
    List();
    table->selectRow(0);
}

std::size_t InstrumentPresetDialog::GetEntry() const
{
    // Without a current row the result is 0, the same as for the first entry of the file. The
    // Import button is disabled in that state, so a caller should rely on the result only after
    // the dialog was accepted.
    const QTableWidgetItem* item = table->item(table->currentRow(), PresetColumn);
    return item == nullptr ? 0 : item->data(Qt::UserRole).value<std::size_t>();
}

QString InstrumentPresetDialog::GetMultisampleName() const
{
    // Blanks alone count as empty. The fallback takes the name from the chosen entry, so the file
    // must hold at least one.
    const QString typed = multisampleName->text().trimmed();
    return typed.isEmpty() ? QString::fromStdWString(file.GetEntries()[GetEntry()].name) : typed;
}

int InstrumentPresetDialog::GetVelocity() const
{
    return velocity->value();
}

std::optional<double> InstrumentPresetDialog::GetSamplingRate() const
{
    // Empty both for the sounds' own rates and for fitted rates; IsFitting tells these two apart.
    return rateChoice->currentIndex() == FixedRate ? std::optional<double>(rate->value()) : std::nullopt;
}

bool InstrumentPresetDialog::IsFitting() const
{
    return rateChoice->currentIndex() == FittedRates;
}

// By bank and program, as a sampler's preset list shows them; the selected row stays selected.
void InstrumentPresetDialog::List()
{
    // A row number is enough to restore the selection, because the order depends on the file's
    // entries and not on the velocity, rate or search.
    const int selected = table->currentRow();
    const auto& entries = file.GetEntries();
    table->setRowCount(static_cast<int>(entries.size()));
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Indexes are sorted, not the entries. Entries without a bank and program come first, and
    // equal ones keep the file's order: for 0:5, none and 0:1 the order becomes 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b)
                     { return entries[a].bankAndProgram < entries[b].bankAndProgram; });
    for (int row = 0; row < static_cast<int>(order.size()); ++row)
    {
        const std::size_t i = order[static_cast<std::size_t>(row)];
        const auto& entry = entries[i];
        const Core::Tools::InstrumentImportPlan plan(file.Describe(i), GetVelocity());
        // While rates are to be fitted there is no fixed rate to pass, so the count is the one for
        // the sounds' own rates, before fitting.
        const std::uint64_t bytes = plan.GetByteCount(GetSamplingRate());
        // A preset that takes exactly the free memory still fits.
        const bool fits = bytes <= freeBytes;
        const QString preset =
            entry.bankAndProgram
                ? QStringLiteral("%1:%2").arg(entry.bankAndProgram->first).arg(entry.bankAndProgram->second)
                : QString();
        const QString cells[ColumnCount] = {
            preset,
            QString::fromStdWString(entry.name),
            DescribeKeys(plan.GetKeyRange()),
            QString::number(plan.GetZones().size()),
            plan.IsStereo() ? tr("yes") : tr("no"),
            fits          ? MemoryMeter::Describe(bytes)
            : IsFitting() ? tr("%1, to be fitted").arg(MemoryMeter::Describe(bytes))
                          : tr("%1, does not fit").arg(MemoryMeter::Describe(bytes)),
        };
        // What does not fit unless fitted, or plays nothing at the velocity, cannot be chosen, and says why.
        const bool isChoosable = (fits || IsFitting()) && !plan.GetZones().empty();
        const QString why = !fits && !IsFitting() ? tr("Needs more than the free sample memory")
                            : plan.GetZones().empty()
                                ? tr("No region plays at velocity %1").arg(GetVelocity())
                                : QString();
        for (int column = 0; column < ColumnCount; ++column)
        {
            auto* item = new QTableWidgetItem(cells[column]);
            // GetEntry reads the index and UpdateAcceptance the flag, both from the preset column.
            // The index is needed because the row number is not the place in the file.
            item->setData(Qt::UserRole, QVariant::fromValue(i));
            item->setData(Qt::UserRole + 1, isChoosable);
            if (!isChoosable)
            {
                item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
                item->setToolTip(why);
            }
            // The table owns the item and deletes the one it replaces, so no pointer to an item
            // may be kept across a listing.
            table->setItem(row, column, item);
        }
    }
    const QString counted = GetSamplingRate()
                                ? tr("at velocity %1 and %2 Hz").arg(GetVelocity()).arg(rate->value())
                                : tr("at velocity %1 at the sounds' own rates").arg(GetVelocity());
    memory->setText(tr("Free: %1 at 48 kHz. Memory counts the regions that play %2, each stretch of a "
                       "recording once.")
                        .arg(MemoryMeter::Describe(freeBytes), counted));
    // On the first listing no row is selected yet, and ShowMatches picks the first one shown.
    if (selected >= 0)
    {
        table->selectRow(selected);
    }
    ShowMatches();
}

// The presets whose name or bank:program holds the search text, in any case; the selection moves to the
// first of them when its own row is hidden.
void InstrumentPresetDialog::ShowMatches()
{
    const QString text = search->text().trimmed();
    int firstShown = -1;
    for (int row = 0; row < table->rowCount(); ++row)
    {
        // The name matches anywhere in any case, the preset only by the rule of PresetMatches. An
        // empty search shows all rows.
        const bool matches = text.isEmpty() || PresetMatches(table->item(row, PresetColumn)->text(), text) ||
                             table->item(row, NameColumn)->text().contains(text, Qt::CaseInsensitive);
        table->setRowHidden(row, !matches);
        if (matches && firstShown < 0)
        {
            firstShown = row;
        }
    }
    // A current row that is still visible stays selected, so typing a search does not move the
    // choice needlessly.
    if (table->currentRow() < 0 || table->isRowHidden(table->currentRow()))
    {
        if (firstShown >= 0)
        {
            table->selectRow(firstShown);
        }
        else
        {
            table->clearSelection();
            // Clearing the selection alone would leave the current row in place, and that row is
            // what GetEntry and UpdateAcceptance go by.
            table->setCurrentItem(nullptr);
        }
    }
    // Called directly because the selection signal does not come when the same row stays selected,
    // although a new listing may have changed whether its preset can be chosen.
    UpdateAcceptance();
}

void InstrumentPresetDialog::UpdateAcceptance()
{
    const int row = table->currentRow();
    const QTableWidgetItem* item = table->item(row, PresetColumn);
    // The chosen preset's name, until the user types one.
    if (item != nullptr && !multisampleName->isModified())
    {
        // Setting the text in code clears the modified flag, so the name keeps following the
        // selection. Once the user types, the flag stays set and the typed name survives a change
        // of preset, even if it is emptied again.
        multisampleName->setText(table->item(row, NameColumn)->text());
    }
    // With no current row the item is null, which is tested first because the last condition reads
    // from it.
    importButton->setEnabled(item != nullptr && !table->isRowHidden(row) &&
                             item->data(Qt::UserRole + 1).toBool());
}

} // namespace Velmora::Desktop
