/*
 * Adds the sounds of an import plan to the document and builds a multisample over them. Import
 * writes the sounds to a scratch folder, lets Fit choose a rate for each file if asked, checks the
 * total against the free sample memory, and only then has the insertion callback add the samples.
 * The count of samples before and after the insertion shows whether it was cancelled, stopped half
 * way or finished, and only a finished one gets its multisample. The infos that PlanFiles fills
 * carry the channel counts from the memory check to that test and to the builder.
 */
#include "ViewModels/InstrumentImporter.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <numeric>
#include <system_error>

#include "DataModels/ImageFormat.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "Tools/ImportPlan.h"
#include "Tools/InstrumentSoundFiles.h"
#include "Tools/MultisampleBuilder.h"
#include "Tools/WaveFileInfo.h"
#include "ViewModels/EditStepScope.h"
#include "ViewModels/FitPlanner.h"
#include "ViewModels/ImportChoice.h"
#include "ViewModels/MainWindowViewModel.h"

namespace Velmora::Core::ViewModels
{
namespace
{

using Tarvenel::ComponentModel::PresentationException;

// The sounds go through WAVE files in a folder of their own, removed with everything in it at the end.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // real folder name is known only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-instrument-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
        {
            throw std::system_error(errno, std::generic_category(), "cannot make a folder for the sounds");
        }
        path = pattern;
    }
    // A copy would remove the same folder when it is destroyed, while the other object still uses
    // it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder()
    {
        // The overload with an error code does not throw on a failed removal, which matters in a
        // destructor that may run while another exception is on its way.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    stdext::tstring GetPath() const { return stdext::from_utf8(path.string()); }

private:
    std::filesystem::path path;
};

} // namespace

InstrumentImporter::InstrumentImporter(MainWindowViewModel& viewModel, Insertion insertion, PlanReview review)
    : viewModel(viewModel), insertion(std::move(insertion)), review(std::move(review))
{
}

std::uint64_t InstrumentImporter::GetFreeByteCount(const MainWindowViewModel& viewModel)
{
    constexpr std::uint64_t memorySize = DataModels::ImageFormat::DataAreaSize;
    // The sizes are unsigned, so the taken bytes are capped at the whole memory: an overfull image
    // gives 0 free bytes instead of wrapping round to a huge number.
    return memorySize - std::min<std::uint64_t>(viewModel.GetActualSampleDataSize(), memorySize);
}

std::optional<int> InstrumentImporter::Import(const Tools::InstrumentImportPlan& plan,
                                              const Choice& choice) const
{
    if (plan.GetZones().empty())
    {
        throw PresentationException(L"no region of \"" + choice.presetName + L"\" plays at velocity " +
                                    std::to_wstring(choice.velocity) + L": nothing was added");
    }
    DataModels::WaveImportSettings settings;
    settings.loop = DataModels::LoopChoice::FileOrOneShot;
    settings.samplingRate = choice.samplingRate;
    // Declared before the insertion and kept to the end of the method, so the files exist while
    // they are read, and the folder goes on every return or throw.
    const ScratchFolder scratch;
    const std::vector<stdext::tstring> paths =
        Tools::InstrumentSoundFiles::Write(plan.GetSounds(), scratch.GetPath());
    // Fit writes its rates into settings, so it has to run before the files are counted below. A
    // declined review ends here, before the document is touched.
    if (choice.isFitting && !Fit(paths, choice, settings))
    {
        return std::nullopt;
    }
    std::vector<Tools::WaveFileInfo> infos;
    // Counts the files again with the final settings. The call also fills infos, which the sample
    // count and the builder need further down.
    const Tools::ImportPlan memory(PlanFiles(paths, settings, infos), viewModel.GetActualSampleDataSize());
    if (!memory.Fits())
    {
        throw PresentationException(L"\"" + choice.presetName + L"\" takes " +
                                    std::to_wstring(memory.GetTotalByteCount()) +
                                    L" bytes of sample memory, but only " +
                                    std::to_wstring(memory.GetFreeByteCount()) + L" are free");
    }
    // New samples go in at the end of the list, so the count before the insertion is the number of
    // the first one added.
    const int firstSample = viewModel.GetSamples().GetCount();
    // Opened before the insertion and held until the method returns, so the samples and the
    // multisample belong to the same step.
    const EditStepScope step(viewModel, L"Import of " + choice.multisampleName);
    {
        // The inner block ends importChoice as soon as the insertion is over, before the
        // multisample is built.
        const ImportChoice importChoice(viewModel, DataModels::NormalizationMode::Off, settings);
        insertion(paths, settings);
    }
    const int added = viewModel.GetSamples().GetCount() - firstSample;
    if (added == 0)
    {
        return std::nullopt;
    }
    // Each channel becomes a sample of its own: files with 2, 1 and 2 channels must add 5 samples.
    const int expected = std::accumulate(infos.begin(), infos.end(), 0,
                                         [](int sum, const Tools::WaveFileInfo& info)
                                         { return sum + info.GetChannelCount(); });
    if (added != expected)
    {
        // Zones over samples that are not there would play others; what was added stays, for one Undo.
        throw PresentationException(L"the import of \"" + choice.presetName + L"\" stopped after " +
                                    std::to_wstring(added) + L" of " + std::to_wstring(expected) +
                                    L" samples: no multisample was made");
    }
    Tools::MultisampleBuilder::Build(viewModel, infos, plan.GetKeyMap(), firstSample, choice.multisampleName);
    return firstSample;
}

std::vector<Tools::ImportPlan::File>
InstrumentImporter::PlanFiles(const std::vector<stdext::tstring>& paths,
                              const DataModels::WaveImportSettings& settings,
                              std::vector<Tools::WaveFileInfo>& infos)
{
    // Emptied first, so that infos and the returned files both match paths position by position.
    infos.clear();
    std::vector<Tools::ImportPlan::File> planFiles;
    for (const auto& path : paths)
    {
        planFiles.push_back(infos.emplace_back(path, settings.ForFile(path)).GetImportPlanFile());
    }
    return planFiles;
}

bool InstrumentImporter::Fit(const std::vector<stdext::tstring>& paths, const Choice& choice,
                             DataModels::WaveImportSettings& settings) const
{
    // These infos serve the planner only. Import reads the files again once the rates have been
    // chosen.
    std::vector<Tools::WaveFileInfo> infos;
    const std::vector<Tools::ImportPlan::File> planFiles = PlanFiles(paths, settings, infos);
    const FitPlanner planner(viewModel, infos, planFiles, settings);
    // Without a review callback the import goes on unasked. The review comes before the check for
    // missing bytes, so it is also shown a plan that does not fit.
    if (review && !review(planner))
    {
        return false;
    }
    if (const std::uint64_t missing = planner.GetFit().GetMissingByteCount(); missing > 0)
    {
        throw PresentationException(
            L"\"" + choice.presetName + L"\" does not fit even at the lowest rates: it needs " +
            std::to_wstring(missing) + L" more bytes of sample memory than are free (nothing was added)");
    }
    // Reached only when the plan was accepted and fits; on the other ways out the caller's
    // settings stay as they were.
    settings.fileSamplingRates = planner.GetPlannedRates();
    return true;
}

} // namespace Velmora::Core::ViewModels
