/*
 * Imports WAVE files as samples, exports a sample and shows the filter curve of a stored one. An
 * import asks for files, plans sampling rates if they do not fit, opens an edit step and then
 * inserts file by file, asking for emphasis coefficients on the way. The rows are created
 * afterwards from the difference between records and rows, so a partly finished import still ends
 * with matching lists. The coefficients last accepted are kept as the starting values for the next
 * import.
 */
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/EditStepScope.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "DataModels/EmphasisFilterDataModel.h"
#include "DataModels/MainDataModel.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Tools/EmphasisStability.h"
#include "Tools/ImportPlan.h"
#include "Tools/WaveFileInfo.h"
#include "Tools/WaveFormatExplanation.h"
#include "ViewModels/EmphasisFilterWindowViewModel.h"
#include "ViewModels/ErrorConversion.h"
#include "ViewModels/FitPlanner.h"
#include "ViewModels/ImportChoice.h"
#include "ViewModels/PairErrorContext.h"
#include "ViewModels/PropertyErrorContext.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Core::ViewModels
{
namespace
{

constexpr std::wstring_view WaveFileExtension = L"wav";
constexpr std::wstring_view WaveFileFilter = L"WAVE files (*.wav)|*.wav|All files (*.*)|*.*";

// A template, because the dialogs for opening and saving have separate context types with the same
// setters.
template <class Context> void DescribeWaveFiles(Context& context)
{
    context.SetDefaultExt(std::wstring(WaveFileExtension));
    context.SetFilter(std::wstring(WaveFileFilter));
}

// New data must decode: the window offers every pair the record can hold, stable or not.
void RequireDecodable(const stdext::tstring& fileName, const DataModels::EmphasisFilterDataModel& filter)
{
    // An empty result means that the pair is usable; otherwise the text goes behind the file's
    // name in the message.
    if (const auto problem =
            Tools::EmphasisStability::FindProblem(filter.GetCoefficient1(), filter.GetCoefficient2()))
    {
        throw Tarvenel::ComponentModel::PresentationException(stdext::extract_file_name(fileName) +
                                                              L": emphasis " + *problem);
    }
}

// A file that does not fit is refused before its coefficients are asked for and before any of it is
// stored: the library would keep the left side of a stereo file whose right side no longer fits.
void RequireRoom(const DataModels::MainDataModel& dataModel, const stdext::tstring& fileName)
{
    // Signed 64-bit values, so that free can go below zero instead of wrapping around when more is
    // used than the area holds. The message then shows 0.
    const std::int64_t needed = dataModel.GetNeededSampleDataSize(fileName);
    const std::int64_t free =
        std::int64_t{DataModels::SampleImage::DataAreaSize} - dataModel.GetActualSampleDataSize();
    // A file that needs exactly the free bytes is accepted.
    if (needed > free)
    {
        throw Tarvenel::ComponentModel::PresentationException(
            stdext::extract_file_name(fileName) + L": needs " + std::to_wstring(needed) +
            L" bytes of sample memory and " + std::to_wstring(std::max<std::int64_t>(free, 0)) +
            L" are free");
    }
}

// What the file's insertion throws names the file first, and what its header shows is wrong after the
// library's description.
template <class Insert> void InsertNamingFile(const stdext::tstring& fileName, Insert insert)
{
    // The result code survives the rewording, so callers can still tell the failures apart.
    try
    {
        insert();
    }
    catch (const Orbilex::Core::ComException& e)
    {
        const auto explanation = Tools::WaveFormatExplanation::Explain(fileName);
        // The system's descriptions end in a line break.
        stdext::tstring description = e.GetDescription();
        // "Bad format" followed by a carriage return and a line feed loses both, so that the
        // explanation in brackets follows on the same line.
        while (!description.empty() && (description.back() == L'\n' || description.back() == L'\r'))
        {
            description.pop_back();
        }
        throw Tarvenel::ComponentModel::PresentationComException(
            stdext::extract_file_name(fileName) + L": " + description +
                (explanation ? L" (" + *explanation + L")" : L""),
            e.GetResultCode());
    }
}

// "Add WAVE file kick.wav", or "Add WAVE files" for several.
stdext::tstring NameWaveFileStep(std::wstring_view verb, const std::vector<stdext::tstring>& fileNames)
{
    const stdext::tstring what = stdext::tstring(verb) + L" WAVE file";
    // An empty list would give the plural as well, but the import commands return before they get
    // here with one.
    if (fileNames.size() != 1)
    {
        return what + L"s";
    }
    return what + L" " + stdext::extract_file_name(fileNames.front());
}

} // namespace

// Adds the chosen files behind the last sample. With isPlanAlwaysShown the plan is offered even if
// everything fits.
void MainWindowViewModel::AppendWaveFiles(bool isPlanAlwaysShown)
{
    ConvertErrors(
        [this, isPlanAlwaysShown]
        {
            const std::vector<stdext::tstring> fileNames = AskForWaveFiles();
            if (fileNames.empty())
            {
                return;
            }
            // An empty result means that the user turned the plan down. No step is open yet, so
            // nothing has to be taken back.
            const auto settings = PlanWaveFileRates(fileNames, isPlanAlwaysShown);
            if (!settings)
            {
                return;
            }
            const ImportChoice choice(*this, GetNormalizationMode(), *settings);
            const EditStepScope step(*this, NameWaveFileStep(L"Add", fileNames));
            const int countBefore = samples.GetCount();
            // The second function works from counts and not from the number of files: a stereo
            // file can add two records, and cancelling the emphasis window leaves the later files
            // out.
            RunThenFinish([this, &fileNames] { InsertWaveFiles(fileNames, std::nullopt); },
                          [this]
                          {
                              // The current row count is the number of the first record without a
                              // row, since the new ones were appended.
                              InsertMissingSampleRows(samples.GetCount());
                              RaisePropertyChanged(L"ActualSampleDataSize");
                              SetIsModified(true);
                          });
            // The old count is the number of the first added sample: with 5 samples before, 5 is
            // selected.
            SelectAddedSample(countBefore, countBefore);
        });
}

void MainWindowViewModel::InsertSampleCommandOnExecute()
{
    ForSelectedSample(
        [this](int number)
        {
            const std::vector<stdext::tstring> fileNames = AskForWaveFiles();
            if (fileNames.empty())
            {
                return;
            }
            // Here the plan appears only if the files do not fit.
            const auto settings = PlanWaveFileRates(fileNames, false);
            if (!settings)
            {
                return;
            }
            const ImportChoice choice(*this, GetNormalizationMode(), *settings);
            const EditStepScope step(*this, NameWaveFileStep(L"Insert", fileNames));
            const int countBefore = samples.GetCount();
            // The new samples go in front of the selected one, starting at its number.
            RunThenFinish([this, &fileNames, number] { InsertWaveFiles(fileNames, number); },
                          [this, number]
                          {
                              InsertMissingSampleRows(number);
                              SetIsModified(true);
                              RaisePropertyChanged(L"ActualSampleDataSize");
                          });
            SelectAddedSample(number, countBefore);
        });
}

// Does nothing if no sample was added. This check also keeps position valid when appending, where
// it equals the old count and would lie one past the end.
void MainWindowViewModel::SelectAddedSample(int position, int countBefore)
{
    if (samples.GetCount() > countBefore)
    {
        SetSelectedSample(samples[position]);
    }
}

// An empty list stands for a dialog that was not confirmed, so callers need just one check.
std::vector<stdext::tstring> MainWindowViewModel::AskForWaveFiles()
{
    ShowOpenFileDialogRequestConfirmation context;
    DescribeWaveFiles(context);
    context.SetMultiselect(true);
    showOpenFileDialogRequest.Raise(context);
    return context.GetConfirmed() ? context.GetFileNames() : std::vector<stdext::tstring>{};
}

// Has three outcomes: no value when the user refuses the plan, the unchanged settings when no plan
// is needed or possible, and settings with a rate per file when the plan is accepted. The data
// model's own settings are not altered, as the work is done on a copy.
std::optional<DataModels::WaveImportSettings>
MainWindowViewModel::PlanWaveFileRates(const std::vector<stdext::tstring>& fileNames, bool isPlanAlwaysShown)
{
    DataModels::WaveImportSettings settings = GetWaveImportSettings();
    // Rates that the caller chose are kept; a shell without the plan refuses what does not fit file by file.
    if (settings.samplingRate || !settings.fileSamplingRates.empty() || !showFitPlanRequest.IsListened())
    {
        return settings;
    }
    std::vector<Tools::WaveFileInfo> infos;
    std::vector<Tools::ImportPlan::File> planFiles;
    for (const stdext::tstring& fileName : fileNames)
    {
        try
        {
            // Both lists grow together, so that entry n of each belongs to file n; the planner
            // gets them both.
            planFiles.push_back(infos.emplace_back(fileName, settings).GetImportPlanFile());
        }
        catch (const Orbilex::Core::ComException&)
        {
            // The insertion names what is wrong with the file, as it does without a plan.
            return settings;
        }
    }
    const Tools::ImportPlan plan(planFiles, GetActualSampleDataSize());
    // Files that fill the free bytes exactly still fit and need no plan.
    if (plan.GetTotalByteCount() <= plan.GetFreeByteCount() && !isPlanAlwaysShown)
    {
        return settings;
    }
    const FitPlanner planner(*this, infos, planFiles, settings);
    const std::optional<bool> accepted = ReviewFitPlan(planner);
    // Nobody showed the plan, which is not a refusal: the import goes on with the settings as they
    // were.
    if (!accepted)
    {
        return settings;
    }
    if (!*accepted)
    {
        return std::nullopt;
    }
    settings.fileSamplingRates = planner.GetPlannedRates();
    return settings;
}

// Keeps apart a plan that was not shown, which gives no value, and one that was shown and then
// accepted or refused. A listener alone does not prove that the plan was shown.
std::optional<bool> MainWindowViewModel::ReviewFitPlan(const FitPlanner& planner)
{
    ShowFitPlanRequestConfirmation context(planner);
    showFitPlanRequest.Raise(context);
    return context.IsShown() ? std::optional(context.GetConfirmed()) : std::nullopt;
}

// Inserts the files in order, each behind the one before, or at the end if firstPosition is empty.
// Cancelling the emphasis window stops the loop but keeps the files already inserted, and so does
// an exception in a later file as far as this method goes. The caller must open the step and
// create the rows.
void MainWindowViewModel::InsertWaveFiles(const std::vector<stdext::tstring>& fileNames,
                                          std::optional<int> firstPosition)
{
    const auto window = std::make_shared<EmphasisFilterWindowViewModel>();
    window->SetCoefficient1(emphasisFilterCoefficient1);
    window->SetCoefficient2(emphasisFilterCoefficient2);
    // With several files the choice to apply the coefficients to all starts as off; with a single
    // one it is left as the window model has it.
    if (fileNames.size() > 1)
    {
        window->SetApplyToAll(false);
    }
    ShowEmphasisFilterWindowRequestConfirmation context;
    context.SetViewModel(window);
    // A reference to the live list, whose size is read before and after each insertion to learn
    // how many records a file added.
    const auto& records = mainDataModel->GetSamples();
    int position = firstPosition.value_or(0);
    // Emptied first, so that it holds just the ratios of this import, collected over its files.
    insertedSignalToNoiseRatios.clear();
    for (const stdext::tstring& fileName : fileNames)
    {
        // Checked for each file in turn, because those before it have already taken some of the
        // memory.
        InsertNamingFile(fileName, [&] { RequireRoom(*mainDataModel, fileName); });
        window->SetSamplingRate(mainDataModel->GetSamplingRate(fileName));
        // The file name is captured by value, so the chooser does not depend on the loop variable.
        window->SetCoefficientChooser([this, fileName] { return ChooseCoefficients(fileName); });
        // An unset choice counts as no. Once it is set, the following files take the current
        // coefficients without a question.
        if (!window->GetApplyToAll().value_or(false))
        {
            // The context serves every file; a raise nobody answers must not pass as the last answer.
            context.SetConfirmed(false);
            showEmphasisFilterWindowRequest.Raise(context);
            if (!context.GetConfirmed())
            {
                return;
            }
        }
        // A refused pair is not offered again.
        const auto& filter = window->GetEmphasisFilterDataModel();
        RequireDecodable(fileName, filter);
        // Remembered after the check but before the insertion, so a usable pair is kept even if
        // storing the file then fails.
        emphasisFilterCoefficient1 = window->GetCoefficient1();
        emphasisFilterCoefficient2 = window->GetCoefficient2();
        const auto countBefore = static_cast<int>(records.size());
        InsertNamingFile(fileName,
                         [&]
                         {
                             mainDataModel->InsertSample(fileName, filter.GetCoefficient1(),
                                                         filter.GetCoefficient2(),
                                                         firstPosition ? position : countBefore);
                         });
        // Advances by the records added and not by one: a stereo file stored as two samples at 4
        // puts the next file at 6. When appending, the position is not used.
        position += static_cast<int>(records.size()) - countBefore;
        const auto& ratios = mainDataModel->GetInsertedSignalToNoiseRatios();
        insertedSignalToNoiseRatios.insert(insertedSignalToNoiseRatios.end(), ratios.begin(), ratios.end());
    }
}

// Reads the file with the data model's current import settings, so the choice is made on values
// converted the way those settings say.
Tools::CoefficientChooser::Choice
MainWindowViewModel::ChooseCoefficients(const stdext::tstring& fileName) const
{
    const auto channels = mainDataModel->ReadSampleValues(fileName, mainDataModel->GetWaveImportSettings());
    return Tools::CoefficientChooser(mainDataModel->GetSampleImage()).Choose(channels);
}

// Reuses the window of the import to draw the filter of a stored sample. The record holds a pitch,
// so the sampling rate is derived from it.
void MainWindowViewModel::ShowEmphasisFilterImpulseResponseCommandOnExecute()
{
    ForSelectedSample(
        [this](int number)
        {
            const auto window = std::make_shared<EmphasisFilterWindowViewModel>();
            window->SetCoefficient1(selectedSample->GetFilterCoefficient1());
            window->SetCoefficient2(selectedSample->GetFilterCoefficient2());
            window->SetSamplingRate(
                DataModels::SampleImage::ConvertPitchToSamplingRate(selectedSample->GetPitch()));
            // Nothing is read back from the window, so its values must not be editable here.
            window->SetIsReadOnly(true);
            ShowEmphasisFilterWindowRequestConfirmation context;
            // The window names the sample whose filter it draws.
            context.SetTitle(PropertyErrorContext::NameSample(number) + L" (" + selectedSample->GetName() +
                             L")");
            context.SetViewModel(window);
            showEmphasisFilterWindowRequest.Raise(context);
        });
}

void MainWindowViewModel::ExportSampleCommandOnExecute()
{
    ForSelectedSample(
        [this](int number)
        {
            ShowSaveFileDialogRequestConfirmation context;
            DescribeWaveFiles(context);
            // Suggests the sample's name as the file name.
            context.SetFileName(selectedSample->GetName());
            showSaveFileDialogRequest.Raise(context);
            if (!context.GetConfirmed())
            {
                return;
            }
            try
            {
                // Converted here as well as in ForSelectedSample, because the catch below needs
                // the presentation type in order to add the file's name.
                ConvertErrors([&] { mainDataModel->ExportSample(number, context.GetFileName()); });
            }
            catch (const PairErrorContext::PresentationComException& e)
            {
                throw PairErrorContext::ForFile(context.GetFileName(), e);
            }
        });
}

} // namespace Velmora::Core::ViewModels
