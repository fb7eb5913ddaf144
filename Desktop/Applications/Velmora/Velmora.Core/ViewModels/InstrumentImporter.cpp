#include "ViewModels/InstrumentImporter.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "DataModels/ImageFormat.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "Tools/ImportPlan.h"
#include "Tools/InstrumentSoundFiles.h"
#include "Tools/MultisampleBuilder.h"
#include "Tools/WaveFileInfo.h"
#include "ViewModels/EditStepScope.h"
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
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-instrument-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
        {
            throw std::system_error(errno, std::generic_category(), "cannot make a folder for the sounds");
        }
        path = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    stdext::tstring GetPath() const { return stdext::from_utf8(path.string()); }

private:
    std::filesystem::path path;
};

} // namespace

InstrumentImporter::InstrumentImporter(MainWindowViewModel& viewModel, Insertion insertion)
    : viewModel(viewModel), insertion(std::move(insertion))
{
}

std::uint64_t InstrumentImporter::GetFreeByteCount(const MainWindowViewModel& viewModel)
{
    constexpr std::uint64_t memorySize = DataModels::ImageFormat::DataAreaSize;
    return memorySize - std::min<std::uint64_t>(viewModel.GetActualSampleDataSize(), memorySize);
}

int InstrumentImporter::Import(const Tools::InstrumentImportPlan& plan, const Choice& choice) const
{
    if (plan.GetZones().empty())
    {
        throw PresentationException(L"no region of \"" + choice.presetName + L"\" plays at velocity " +
                                    std::to_wstring(choice.velocity) + L": nothing was added");
    }
    DataModels::WaveImportSettings settings;
    settings.loop = DataModels::LoopChoice::FileOrOneShot;
    settings.samplingRate = choice.samplingRate;
    const ScratchFolder scratch;
    const std::vector<stdext::tstring> paths =
        Tools::InstrumentSoundFiles::Write(plan.GetSounds(), scratch.GetPath());
    std::vector<Tools::WaveFileInfo> infos;
    std::vector<Tools::ImportPlan::File> planFiles;
    for (const auto& path : paths)
    {
        planFiles.push_back(infos.emplace_back(path, settings).GetImportPlanFile());
    }
    const Tools::ImportPlan memory(planFiles, viewModel.GetActualSampleDataSize());
    if (!memory.Fits())
    {
        throw PresentationException(L"\"" + choice.presetName + L"\" takes " +
                                    std::to_wstring(memory.GetTotalByteCount()) +
                                    L" bytes of sample memory, but only " +
                                    std::to_wstring(memory.GetFreeByteCount()) + L" are free");
    }
    const int firstSample = viewModel.GetSamples().GetCount();
    const EditStepScope step(viewModel, L"Import of " + choice.multisampleName);
    {
        const ImportChoice importChoice(viewModel, DataModels::NormalizationMode::Off, settings);
        insertion(paths, settings);
    }
    Tools::MultisampleBuilder::Build(viewModel, infos, plan.GetKeyMap(), firstSample, choice.multisampleName);
    return firstSample;
}

} // namespace Velmora::Core::ViewModels
