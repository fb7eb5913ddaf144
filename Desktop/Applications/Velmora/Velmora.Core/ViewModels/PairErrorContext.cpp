#include "ViewModels/PairErrorContext.h"

#include <filesystem>
#include <fstream>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Tools/NoteName.h"
#include "Tools/WhereUsed.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/PropertyErrorContext.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Core::ViewModels
{
namespace
{

PairErrorContext::PresentationComException Prefixed(const stdext::tstring& subject,
                                                    const PairErrorContext::PresentationComException& error)
{
    return {subject + L": " + error.GetMessage(), error.GetResultCode()};
}

stdext::tstring NameMultisample(MultisampleViewModel& multisample)
{
    return PropertyErrorContext::NameMultisample(multisample.GetNumber()) + L" (" + multisample.GetName() + L")";
}

} // namespace

PairErrorContext::PresentationComException PairErrorContext::ForOpen(const stdext::tstring& folder,
                                                                     const PresentationComException& error)
{
    return Prefixed(FindUnreadable(folder), error);
}

PairErrorContext::PresentationComException PairErrorContext::ForSave(MainWindowViewModel& viewModel,
                                                                     const stdext::tstring& folder,
                                                                     const PresentationComException& error)
{
    const stdext::tstring zone = FindTopKeyOutOfOrder(viewModel);
    return Prefixed(zone.empty() ? folder : zone, error);
}

PairErrorContext::PresentationComException
PairErrorContext::ForTopKeyCheck(MultisampleViewModel& multisample, const PresentationComException& error)
{
    const stdext::tstring zone = FindTopKeyOutOfOrder(multisample);
    return zone.empty() ? error : Prefixed(zone, error);
}

PairErrorContext::PresentationComException PairErrorContext::ForFile(const stdext::tstring& fileName,
                                                                     const PresentationComException& error)
{
    return Prefixed(fileName, error);
}

PairErrorContext::PresentationComException PairErrorContext::ForSampleRemoval(
    MainWindowViewModel& viewModel, int sampleId, const PresentationComException& error)
{
    const auto& sample = *viewModel.GetSamples()[sampleId];
    return Prefixed(PropertyErrorContext::NameSample(sampleId) + L" (" + sample.GetName() + L")" +
                        ListUses(viewModel, sampleId),
                    error);
}

stdext::tstring PairErrorContext::FindUnreadable(const stdext::tstring& folder)
{
    const std::filesystem::path root = std::filesystem::u8path(stdext::to_utf8(folder));
    if (!std::filesystem::is_directory(root))
    {
        return folder;
    }
    for (const char* name : {"META.IMG", "SAMPLE.IMG"})
    {
        if (!std::ifstream(root / name, std::ios::binary))
        {
            return stdext::from_utf8((root / name).string());
        }
    }
    return folder;
}

stdext::tstring PairErrorContext::FindTopKeyOutOfOrder(MainWindowViewModel& viewModel)
{
    const auto& multisamples = viewModel.GetMultisamples();
    for (int number = 0; number < multisamples.GetCount(); ++number)
    {
        stdext::tstring zone = FindTopKeyOutOfOrder(*multisamples[number]);
        if (!zone.empty())
        {
            return zone;
        }
    }
    return {};
}

stdext::tstring PairErrorContext::FindTopKeyOutOfOrder(MultisampleViewModel& multisample)
{
    const auto& zones = multisample.GetIndices();
    for (int zone = 1; zone < zones.GetCount(); ++zone)
    {
        const int below = zones[zone - 1]->GetTopKey();
        const int key = zones[zone]->GetTopKey();
        if (key <= below)
        {
            return NameMultisample(multisample) + L": zone " + std::to_wstring(zone) + L": TopKey " +
                   Tools::NoteName::FormatWithNumber(key) + L" does not lie above zone " +
                   std::to_wstring(zone - 1) + L"'s TopKey " + Tools::NoteName::FormatWithNumber(below);
        }
    }
    return {};
}

stdext::tstring PairErrorContext::ListUses(MainWindowViewModel& viewModel, int sampleId)
{
    const auto uses = Tools::WhereUsed::Find(viewModel.GetMainDataModel().GetSampleImage(), sampleId);
    stdext::tstring list;
    for (const auto& use : uses)
    {
        list += (list.empty() ? L": played by " : L", ") +
                NameMultisample(*viewModel.GetMultisamples()[use.multisampleIndex]) + L" zone " +
                std::to_wstring(use.zoneIndex);
    }
    return list;
}

} // namespace Velmora::Core::ViewModels
