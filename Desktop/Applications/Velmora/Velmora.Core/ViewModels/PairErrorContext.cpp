/*
 * Builds errors whose message starts with the file, folder or row concerned, ahead of the text of
 * the error handed in. The subject is worked out after the failure, by looking at the disk or at
 * the sample image in memory again. The top key searches return an empty string when they find
 * nothing, and ForSave and CheckTopKeys branch on that. CheckTopKeys is the one that runs the
 * operation itself and throws; the other error builders return the new error for the caller to
 * throw.
 */
#include "ViewModels/PairErrorContext.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Tools/NoteName.h"
#include "Tools/WhereUsed.h"
#include "ViewModels/ErrorConversion.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/PropertyErrorContext.h"
#include "ViewModels/SampleViewModel.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Core::ViewModels
{
namespace
{

// Keeps the result code of the error, so a caller that tests the code sees the same failure under
// the longer message.
PairErrorContext::PresentationComException Prefixed(const stdext::tstring& subject,
                                                    const PairErrorContext::PresentationComException& error)
{
    return {subject + L": " + error.GetMessage(), error.GetResultCode()};
}

constexpr std::wstring_view TopKeysOutOfOrderMessage =
    L"Index top keys are out of order.  All keys must be specified in ascending order.";

// The id indexes the list directly, so it must be that of an existing multisample.
stdext::tstring NameMultisample(const DataModels::SampleImage& image, int multisampleId)
{
    return PropertyErrorContext::NameMultisample(multisampleId) + L" (" +
           TrimName(image.GetMultisamples()[multisampleId]->GetName()) + L")";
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
    // The rows come before the folder: one zone out of order is enough to make it the subject, and
    // the folder is named only when every multisample's keys rise.
    const stdext::tstring zone = FindTopKeyOutOfOrder(viewModel.GetMainDataModel().GetSampleImage());
    return Prefixed(zone.empty() ? folder : zone, error);
}

void PairErrorContext::CheckTopKeys(const DataModels::SampleImage& image, int multisampleId)
{
    try
    {
        // CheckIndices alone decides whether the keys are refused; the search in the handler only
        // finds the zone to name.
        ConvertErrors(TopKeysOutOfOrderMessage, [&] { image.CheckIndices(multisampleId); });
    }
    catch (const PresentationComException& e)
    {
        const stdext::tstring zone = FindTopKeyOutOfOrder(image, multisampleId);
        if (zone.empty())
        {
            // With no zone to name, the converted error goes on unchanged rather than with an
            // empty subject before it.
            throw;
        }
        throw Prefixed(zone, e);
    }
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
    // ListUses gives an empty string for a sample no zone plays, so the subject then ends after
    // the sample's name.
    return Prefixed(PropertyErrorContext::NameSample(sampleId) + L" (" + sample.GetName() + L")" +
                        ListUses(viewModel, sampleId),
                    error);
}

stdext::tstring PairErrorContext::FindUnreadable(const stdext::tstring& folder)
{
    const std::filesystem::path root = std::filesystem::u8path(stdext::to_utf8(folder));
    // Tested before the files, as a missing folder would otherwise be reported as a missing
    // META.IMG.
    if (!std::filesystem::is_directory(root))
    {
        return folder;
    }
    for (const char* name : {"META.IMG", "SAMPLE.IMG"})
    {
        // Opening the file is the test, so one that exists but refuses to open is reported like a
        // missing one. When both fail, META.IMG is named, being first in the list.
        if (!std::ifstream(root / name, std::ios::binary))
        {
            return stdext::from_utf8((root / name).string());
        }
    }
    return folder;
}

stdext::tstring PairErrorContext::FindTopKeyOutOfOrder(const DataModels::SampleImage& image)
{
    // Stops at the first multisample with a fault, so the lowest number is reported however many
    // others have one.
    for (int number = 0; number < static_cast<int>(image.GetMultisamples().size()); ++number)
    {
        stdext::tstring zone = FindTopKeyOutOfOrder(image, number);
        if (!zone.empty())
        {
            return zone;
        }
    }
    return {};
}

// The zones are those of the multisample's row: a run that reaches past the index list has only the indices
// that exist.
stdext::tstring PairErrorContext::FindTopKeyOutOfOrder(const DataModels::SampleImage& image,
                                                       int multisampleId)
{
    const auto& multisample = *image.GetMultisamples()[multisampleId];
    const auto& indices = image.GetIndices();
    const int start = multisample.GetStartIndex();
    // With 10 indices, a start of 8 and a count of 4, two are left and only zones 0 and 1 are
    // compared. A start of 12 gives -2, which becomes 0, and the loop does not run.
    const int count = std::clamp(static_cast<int>(indices.size()) - start, 0, multisample.GetIndexCount());
    // Starts at 1 because zone 0 has no zone below it; a multisample with fewer than two zones is
    // therefore in order.
    for (int zone = 1; zone < count; ++zone)
    {
        const int below = indices[start + zone - 1]->GetTopKey();
        const int key = indices[start + zone]->GetTopKey();
        // Equal keys count as out of order too: 60 followed by 60 is reported just as 60 followed
        // by 40 is.
        if (key <= below)
        {
            return NameMultisample(image, multisampleId) + L": zone " + std::to_wstring(zone) + L": TopKey " +
                   Tools::NoteName::FormatWithNumber(key) + L" does not lie above zone " +
                   std::to_wstring(zone - 1) + L"'s TopKey " + Tools::NoteName::FormatWithNumber(below);
        }
    }
    return {};
}

std::vector<ShowSampleInUseRequestConfirmation::Use>
PairErrorContext::FindUses(MainWindowViewModel& viewModel, int sampleId)
{
    std::vector<ShowSampleInUseRequestConfirmation::Use> uses;
    const DataModels::SampleImage& image = viewModel.GetMainDataModel().GetSampleImage();
    for (const auto& use : Tools::WhereUsed::Find(image, sampleId))
    {
        // The two indices travel beside the text, so a receiver can go to the zone without parsing
        // the description.
        uses.push_back(
            {use.multisampleIndex, use.zoneIndex,
             NameMultisample(image, use.multisampleIndex) + L" zone " + std::to_wstring(use.zoneIndex)});
    }
    return uses;
}

stdext::tstring PairErrorContext::ListUses(MainWindowViewModel& viewModel, int sampleId)
{
    stdext::tstring list;
    for (const auto& use : FindUses(viewModel, sampleId))
    {
        // The empty list marks the first use, which brings the lead-in; later ones bring a comma.
        // Two uses give ": played by multisample 0 (Lead) zone 1, multisample 2 (Pad) zone 0".
        list += (list.empty() ? L": played by " : L", ") + use.description;
    }
    return list;
}

} // namespace Velmora::Core::ViewModels
