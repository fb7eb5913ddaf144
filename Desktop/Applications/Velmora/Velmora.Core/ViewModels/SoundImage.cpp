/*
 * Loads the image by one of three calls and then checks its structure, so both entry points share
 * one refusal path.
 */
#include "ViewModels/SoundImage.h"

#include "Tarvenel/ComponentModel/PresentationComException.h"

namespace Velmora::Core::ViewModels
{

namespace
{

void RequireSoundStructure(const DataModels::SampleImage& image, std::wstring_view refusal)
{
    const stdext::tstring fault = image.CheckStructure();
    if (!fault.empty())
    {
        // The check needs the loaded records, so when this throws, the image passed in already
        // holds the contents of the refused pair.
        throw Tarvenel::ComponentModel::PresentationComException(stdext::tstring(refusal) + fault,
                                                                 Orbilex::Core::E_FAIL);
    }
}

} // namespace

void LoadSoundImage(DataModels::SampleImage& image, const stdext::tstring& folder, std::wstring_view refusal,
                    bool defersData)
{
    defersData ? image.LoadDeferringData(folder) : image.Load(folder);
    RequireSoundStructure(image, refusal);
}

void LoadSoundRecords(DataModels::SampleImage& image, const stdext::tstring& folder,
                      std::wstring_view refusal)
{
    image.LoadRecords(folder);
    RequireSoundStructure(image, refusal);
}

} // namespace Velmora::Core::ViewModels
