/*
 * Builds the sample list and ties it to the main view model. MakeColumns turns a SampleViewModel
 * into display texts, a CollectionModel makes rows of the view model's samples, and a
 * SelectionBinding ties the view's selection to SelectedSample. The list's commands are then bound
 * to view model commands, and their bindings are collected in commandBindings for the callers of
 * GetCommandBindings.
 */
#include "Windows/SamplePane.h"

#include <QAction>
#include <QVBoxLayout>

#include "Binding/CollectionModel.h"
#include "Binding/CommandBinding.h"
#include "Binding/SelectionBinding.h"
#include "DataModels/ImageFormat.h"
#include "DataModels/SampleImage.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "Views/SampleListView.h"
#include "Windows/ListCommands.h"
#include "Windows/ListPane.h"

namespace Velmora::Desktop
{
namespace
{

using Core::ViewModels::MainWindowViewModel;
using Core::ViewModels::SampleViewModel;

double SamplingRateOf(const SampleViewModel& row)
{
    return Core::DataModels::SampleImage::ConvertPitchToSamplingRate(row.GetPitch());
}

// Beside its title, each column names the sample properties its text is computed from, so a getter
// added to a column's function needs its property in that list too. The order of the columns is
// also that of the sample texts given to FitColumns in the constructor; the two must change
// together.
std::vector<CollectionColumn<std::shared_ptr<SampleViewModel>>> MakeColumns()
{
    // Points counts both ends: a sample from address 100 to 599 has 599 - 100 + 1 = 500 points.
    // The rate is derived from the pitch and rounded to whole hertz.
    return {
        TextColumn<SampleViewModel>(QObject::tr("Name"), {L"Name"},
                                    [](const SampleViewModel& row)
                                    { return QString::fromStdWString(row.GetName()); }),
        TextColumn<SampleViewModel>(QObject::tr("Rate (Hz)"), {L"Pitch"},
                                    [](const SampleViewModel& row) { return qRound(SamplingRateOf(row)); }),
        TextColumn<SampleViewModel>(QObject::tr("Points"), {L"StartAddress", L"EndAddress"},
                                    [](const SampleViewModel& row)
                                    { return qlonglong{row.GetEndAddress()} - row.GetStartAddress() + 1; }),
        TextColumn<SampleViewModel>(QObject::tr("Loop"), {L"LoopAddress", L"StartAddress", L"OneShot"},
                                    [](const SampleViewModel& row) -> QVariant
                                    {
                                        // A one-shot sample shows words in place of its loop
                                        // position, which is why this function returns a QVariant:
                                        // its two results differ in type.
                                        if (row.GetOneShot())
                                        {
                                            return QObject::tr("one shot");
                                        }
                                        // The loop is shown relative to the sample's start: start
                                        // 1000 and loop 1500 give 500. The address is widened to
                                        // qlonglong first, so a loop before the start would come
                                        // out negative instead of wrapping around.
                                        return qlonglong{row.GetLoopAddress()} - row.GetStartAddress();
                                    }),
        TextColumn<SampleViewModel>(QObject::tr("Play"), {L"Reverse", L"Boost12dB"},
                                    [](const SampleViewModel& row)
                                    {
                                        QString text = row.GetReverse() ? QObject::tr("reverse")
                                                                        : QObject::tr("forward");
                                        return row.GetBoost12dB() ? text + QObject::tr(", +12 dB") : text;
                                    })};
}

} // namespace

SamplePane::SamplePane(MainWindowViewModel& viewModel, PropertyBinding& viewModelBinding,
                       const ErrorReporter& errorReporter, QWidget* parent)
    : QWidget(parent), view(new SampleListView), list(new ListPane(tr("Samples"), view, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);

    auto* model = new CollectionModel<std::shared_ptr<SampleViewModel>>(viewModel.GetSamples(), MakeColumns(),
                                                                        {}, this);
    // The accessors keep a reference to the view model, so it must outlive this binding.
    new SelectionBinding<SampleViewModel>(
        *view, *model, viewModelBinding, L"SelectedSample",
        [&viewModel] { return viewModel.GetSelectedSample(); },
        [&viewModel](std::shared_ptr<SampleViewModel> row) { viewModel.SetSelectedSample(std::move(row)); },
        errorReporter);
    // A sample as long as the memory, playing backwards with the boost.
    list->FitColumns(
        {ListPane::LongName, QString(), QString::number(Core::DataModels::ImageFormat::SampleDataSize),
         QString::number(Core::DataModels::ImageFormat::SampleDataSize - 1), tr("reverse") + tr(", +12 dB")});

    // The result of Add replaces the whole vector, so this comes first and the commands below
    // append to it.
    commandBindings =
        ListCommands::Add(*list, errorReporter,
                          {{ListCommands::Append, &viewModel.GetAppendSampleCommand(), tr("Add WAVE...")},
                           {ListCommands::Insert, &viewModel.GetInsertSampleCommand(), tr("Insert WAVE...")},
                           {ListCommands::Copy, &viewModel.GetCopySampleCommand()},
                           {ListCommands::Up, &viewModel.GetUpSampleCommand()},
                           {ListCommands::Down, &viewModel.GetDownSampleCommand()},
                           {ListCommands::Remove, &viewModel.GetRemoveSampleCommand()}});
    QAction* fitted = list->AddCommand(
        tr("Add WAVE to Fit..."),
        tr("Add WAVE files at the rates that fit them into the free sample memory, the plan shown first"));
    // A command added by hand needs its binding in the vector too, or the callers of
    // GetCommandBindings would miss it.
    commandBindings.push_back(
        new CommandBinding(*fitted, errorReporter, &viewModel.GetAppendFittedSampleCommand()));
    list->AddSeparator();
    QAction* exportSample = list->AddCommand(tr("Export..."), tr("Write the selected sample to a WAVE file"));
    commandBindings.push_back(
        new CommandBinding(*exportSample, errorReporter, &viewModel.GetExportSampleCommand()));
    QAction* filter =
        list->AddCommand(tr("Filter..."), tr("Show the emphasis filter of the selected sample"));
    commandBindings.push_back(
        new CommandBinding(*filter, errorReporter, &viewModel.GetShowEmphasisFilterImpulseResponseCommand()));
}

} // namespace Velmora::Desktop
