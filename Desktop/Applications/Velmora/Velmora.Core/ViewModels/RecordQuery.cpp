/*
 * Loads a pair's records for reading and renames a failed load's error after the folder or file
 * concerned.
 */
#include "ViewModels/RecordQuery.h"

#include "ViewModels/ErrorConversion.h"
#include "ViewModels/PairErrorContext.h"
#include "ViewModels/SoundImage.h"

namespace Velmora::Core::ViewModels
{

RecordQuery::RecordQuery(const stdext::tstring& folder)
{
    try
    {
        ConvertErrors([&] { LoadSoundRecords(image, folder, UnopenableImageMessage); });
    }
    catch (const PairErrorContext::PresentationComException& e)
    {
        throw PairErrorContext::ForOpen(folder, e);
    }
    // Follows the load because it needs the header the load has filled in.
    repairs = Tools::PairRepairs(folder, image.GetMetaImageHeader());
}

} // namespace Velmora::Core::ViewModels
