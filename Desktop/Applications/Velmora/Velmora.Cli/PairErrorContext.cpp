/*
 * Puts the likely place of a failed open or save in front of the error's message and keeps its
 * result code. ForOpen looks for a file of the folder that cannot be opened, ForSave for a zone
 * whose TopKey is out of order, and both fall back to the folder. The search runs after the
 * failure, on the state it finds then.
 */
#include "PairErrorContext.h"

#include <filesystem>
#include <fstream>

#include "Document.h"
#include "Orbilex/Core/TextHelpers.h"
#include "PropertyValue.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MultisampleViewModel.h"

namespace Velmora::Cli
{
namespace
{

PairErrorContext::PresentationComException Prefixed(const stdext::tstring& subject,
                                                    const PairErrorContext::PresentationComException& error)
{
    return {subject + L": " + error.GetMessage(), error.GetResultCode()};
}

} // namespace

PairErrorContext::PresentationComException PairErrorContext::ForOpen(const stdext::tstring& folder,
                                                                     const PresentationComException& error)
{
    return Prefixed(FindUnreadable(folder), error);
}

PairErrorContext::PresentationComException PairErrorContext::ForSave(Document& document,
                                                                     const stdext::tstring& folder,
                                                                     const PresentationComException& error)
{
    const stdext::tstring zone = FindTopKeyOutOfOrder(document);
    return Prefixed(zone.empty() ? folder : zone, error);
}

stdext::tstring PairErrorContext::FindUnreadable(const stdext::tstring& folder)
{
    const std::filesystem::path root = std::filesystem::u8path(stdext::to_utf8(folder));
    // A path that is no folder is named itself; going on would blame META.IMG inside it.
    if (!std::filesystem::is_directory(root))
    {
        return folder;
    }
    for (const char* name : {"META.IMG", "SAMPLE.IMG"})
    {
        // A missing file and one that may not be read both fail here. META.IMG is tried first, so
        // it alone is named when neither opens.
        if (!std::ifstream(root / name, std::ios::binary))
        {
            return stdext::from_utf8((root / name).string());
        }
    }
    return folder;
}

stdext::tstring PairErrorContext::FindTopKeyOutOfOrder(Document& document)
{
    const auto& multisamples = document.GetViewModel().GetMultisamples();
    for (int number = 0; number < multisamples.GetCount(); ++number)
    {
        const auto& multisample = *multisamples[number];
        const auto& zones = multisample.GetIndices();
        // Each zone is compared with the one before it, so a multisample with fewer than two zones
        // passes.
        for (int zone = 1; zone < zones.GetCount(); ++zone)
        {
            const int below = zones[zone - 1]->GetTopKey();
            const int key = zones[zone]->GetTopKey();
            // Equal keys count as out of order too: TopKeys 40, 60, 60 stop at zone 2, naming zone
            // 1 as the one below.
            if (key <= below)
            {
                return L"multisample " + std::to_wstring(number) + L" (" + multisample.GetName() +
                       L"): zone " + std::to_wstring(zone) + L": TopKey " +
                       stdext::from_utf8(PropertyValue::FormatKey(key)) + L" does not lie above zone " +
                       std::to_wstring(zone - 1) + L"'s TopKey " +
                       stdext::from_utf8(PropertyValue::FormatKey(below));
            }
        }
    }
    // The empty text makes ForSave name the folder instead.
    return {};
}

} // namespace Velmora::Cli
