/*
 * Shows the selected multisample's key zones as a table and as ranges on a keyboard strip, and
 * keeps the two in step. A change of the selected multisample runs ShowMultisample, which makes a
 * new model and new bindings, then points the commands at the new multisample. Changes of the rows
 * or of the selected row run UpdateKeyboardStrip, which works the ranges out again from the top
 * keys. A key pressed on the strip goes the other way: SelectZoneOfKey looks it up in those ranges
 * and selects the row with the same position.
 */
#include "Windows/KeyZonePane.h"

#include <QAction>
#include <QTableView>
#include <QVBoxLayout>

#include "Binding/CommandBinding.h"
#include "Binding/PropertyBinding.h"
#include "Binding/SelectionBinding.h"
#include "Tools/NoteName.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MainWindowViewModel.h"
#include "Views/KeyboardStrip.h"
#include "Windows/ListCommands.h"
#include "Windows/ListPane.h"

namespace Velmora::Desktop
{
namespace
{

using Core::ViewModels::IndexViewModel;

// A key that a damaged pair holds beyond G9 has no note name and shows as its number.
QString DescribeKey(int key)
{
    using Core::Tools::NoteName;
    if (key < NoteName::LowestKey || key > NoteName::HighestKey)
    {
        return QString::number(key);
    }
    return QStringLiteral("%1 (%2)").arg(QString::fromStdWString(NoteName::Format(key))).arg(key);
}

} // namespace

KeyZonePane::KeyZonePane(Core::ViewModels::MainWindowViewModel& viewModel, PropertyBinding& viewModelBinding,
                         const ErrorReporter& errorReporter, QWidget* parent)
    : QWidget(parent), viewModel(viewModel), errorReporter(errorReporter),
      list(new ListPane(tr("Key zones"), new QTableView, this)), keyboardStrip(new KeyboardStrip)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    keyboardStrip->setAccessibleName(tr("Key zones over the keyboard"));
    list->AddFooter(keyboardStrip);
    // The order of these entries, with Check keys added after them, must match rowCommands in
    // BindCommands, which pairs the two by position.
    commands = ListCommands::Add(*list, errorReporter,
                                 {{ListCommands::Append, nullptr},
                                  {ListCommands::Insert, nullptr},
                                  {ListCommands::Copy, nullptr},
                                  {ListCommands::Up, nullptr},
                                  {ListCommands::Down, nullptr},
                                  {ListCommands::Remove, nullptr}});
    list->AddSeparator();
    QAction* check = list->AddCommand(tr("Check keys"), tr("Check that the top keys rise from zone to zone"));
    commands.push_back(new CommandBinding(*check, errorReporter));
    connect(keyboardStrip, &KeyboardStrip::keyPressed, this, &KeyZonePane::SelectZoneOfKey);
    viewModelBinding.On({L"SelectedMultisample"}, this, [this] { ShowMultisample(); });
    ShowMultisample();
}

KeyZonePane::~KeyZonePane()
{
    // The model is not null here, because the constructor ends with ShowMultisample, which makes
    // one even when no multisample is selected.
    model->Detach();
}

std::vector<CollectionColumn<std::shared_ptr<IndexViewModel>>> KeyZonePane::MakeColumns()
{
    return {TextColumn<IndexViewModel>(tr("Sample"), {L"SampleId", L"SampleName"},
                                       [](const IndexViewModel& row)
                                       { return QString::fromStdWString(row.GetSampleName()); }),
            TextColumn<IndexViewModel>(tr("Top key"), {L"TopKey"},
                                       [](const IndexViewModel& row)
                                       { return DescribeKey(row.GetTopKey()); }),
            TextColumn<IndexViewModel>(tr("Original key"), {L"OriginalKey"},
                                       [](const IndexViewModel& row)
                                       { return DescribeKey(row.GetOriginalKey()); }),
            TextColumn<IndexViewModel>(tr("Level"), {L"Level"},
                                       [](const IndexViewModel& row) { return row.GetLevel(); }),
            TextColumn<IndexViewModel>(tr("Pitch"), {L"Pitch"},
                                       [](const IndexViewModel& row) { return row.GetPitch(); })};
}

void KeyZonePane::ShowMultisample()
{
    // The test of the model lets the first call through: with nothing selected both pointers are
    // null and equal, yet the view still needs a model and its bindings.
    if (model && multisample == viewModel.GetSelectedMultisample())
    {
        return;
    }
    // The selection binding goes first, as it was made over the multisample binding and the old
    // model. Both go before the multisample member changes, since the binding's lambdas hold a
    // plain pointer to the old multisample.
    delete selectionBinding;
    delete multisampleBinding;
    multisample = viewModel.GetSelectedMultisample();
    IndexModel* const previous = model;
    model =
        new IndexModel(multisample ? multisample->GetIndices() : noIndices, MakeColumns(), multisample, this);
    if (multisample)
    {
        multisampleBinding = new PropertyBinding(*multisample, multisample, this);
    }
    else
    {
        // With no multisample the view model's own properties stand in, so that the selection
        // binding and the SelectedIndex handler below still have a binding to work with.
        multisampleBinding = new PropertyBinding(viewModel, {}, this);
    }
    // The lambdas check this for null: without a multisample the selected row reads as null and a
    // selection made in the view is dropped.
    MultisampleViewModel* const row = multisample.get();
    selectionBinding = new SelectionBinding<IndexViewModel>(
        list->GetView(), *model, *multisampleBinding, L"SelectedIndex",
        [row] { return row ? row->GetSelectedIndex() : nullptr; },
        [row](std::shared_ptr<IndexViewModel> index)
        {
            if (row)
            {
                row->SetSelectedIndex(std::move(index));
            }
        },
        errorReporter);
    if (previous)
    {
        // The old model stops following its collection at once, but the object stays until control
        // is back in the event loop, so a caller further up the stack that still uses it does not
        // meet a deleted model.
        previous->Detach();
        previous->deleteLater();
    }
    // A zone's low key depends on the rows before it, so any change of rows calls for the whole
    // strip to be worked out again. These connections end with the model they are made on and need
    // no disconnecting when the next one replaces it.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    {
        connect(model, signal, this, &KeyZonePane::UpdateKeyboardStrip);
    }
    connect(model, &QAbstractItemModel::modelReset, this, &KeyZonePane::UpdateKeyboardStrip);
    connect(model, &QAbstractItemModel::rowsMoved, this, &KeyZonePane::UpdateKeyboardStrip);
    connect(model, &QAbstractItemModel::dataChanged, this, &KeyZonePane::UpdateKeyboardStrip);
    multisampleBinding->On({L"SelectedIndex"}, this, [this] { UpdateKeyboardStrip(); });
    const QString widestKey = DescribeKey(118);
    // The texts stand in column order, as in MakeColumns; a column added there needs its widest
    // text at the same place here.
    list->FitColumns({ListPane::LongName, widestKey, widestKey, QStringLiteral("-128"), QStringLiteral("-32768")});
    BindCommands();
    UpdateKeyboardStrip();
}

void KeyZonePane::BindCommands()
{
    using Command = MultisampleViewModel::ICommand& (MultisampleViewModel::*)();
    // Entry n serves commands[n]: first the six list commands in the order the constructor adds
    // them, then Check keys. The loop runs over the bindings, so one more binding without an entry
    // here would read past the end of this array.
    static constexpr Command rowCommands[] = {
        &MultisampleViewModel::GetAppendIndexCommand, &MultisampleViewModel::GetInsertIndexCommand,
        &MultisampleViewModel::GetCopyIndexCommand,   &MultisampleViewModel::GetUpIndexCommand,
        &MultisampleViewModel::GetDownIndexCommand,   &MultisampleViewModel::GetRemoveIndexCommand,
        &MultisampleViewModel::GetCheckIndicesCommand};
    for (std::size_t command = 0; command < commands.size(); ++command)
    {
        // A null command unbinds the action while no multisample is selected, and the multisample
        // goes along with its command as the second argument.
        commands[command]->SetCommand(multisample ? &((*multisample).*rowCommands[command])() : nullptr,
                                      multisample);
    }
}

// Zones are added in row order, so a zone's position on the strip is its row in the model;
// SelectZoneOfKey relies on this. The low key only rises: top keys 59, 40 and 72 give the ranges 0
// to 59, 60 to 40 and 60 to 72, so the second zone holds no key and the third still starts at 60.
void KeyZonePane::UpdateKeyboardStrip()
{
    std::vector<KeyboardStrip::Zone> zones;
    const std::shared_ptr<IndexViewModel> selected = multisample ? multisample->GetSelectedIndex() : nullptr;
    int lowKey = 0;
    for (int zone = 0; zone < model->rowCount(); ++zone)
    {
        const IndexViewModel& index = *model->ItemAt(zone);
        zones.push_back({lowKey, index.GetTopKey(), index.GetOriginalKey(), model->ItemAt(zone) == selected});
        // A zone plays from the key above the previous zone's top key.
        lowKey = std::max(lowKey, index.GetTopKey() + 1);
    }
    keyboardStrip->SetZones(std::move(zones));
}

void KeyZonePane::SelectZoneOfKey(int key)
{
    using TappingTarget = Core::ViewModels::MainWindowViewModel::TappingTarget;
    // While a key played sets the selected zone's keys, the selection stays on the zone being set.
    if (viewModel.IsTappingEnabled(TappingTarget::TopKey) ||
        viewModel.IsTappingEnabled(TappingTarget::OriginalKey))
    {
        return;
    }
    const std::vector<KeyboardStrip::Zone>& zones = keyboardStrip->GetZones();
    for (std::size_t zone = 0; zone < zones.size(); ++zone)
    {
        // With the ranges 0 to 59, 60 to 40 and 60 to 72, key 65 passes over the first two and
        // selects the third. A key above the last range matches none and leaves the selection as
        // it is.
        if (multisample && key >= zones[zone].lowKey && key <= zones[zone].topKey)
        {
            errorReporter.Run([&] { multisample->SetSelectedIndex(model->ItemAt(static_cast<int>(zone))); });
            return;
        }
    }
}

} // namespace Velmora::Desktop
