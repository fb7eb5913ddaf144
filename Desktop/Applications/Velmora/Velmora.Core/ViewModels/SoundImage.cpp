#include "ViewModels/SoundImage.h"

#include "Tarvenel/ComponentModel/PresentationComException.h"

namespace Velmora::Core::ViewModels
{

void LoadSoundImage(DataModels::SampleImage& image, const stdext::tstring& folder, std::wstring_view refusal)
{
    image.Load(folder);
    const stdext::tstring fault = image.CheckStructure();
    if (!fault.empty())
    {
        throw Tarvenel::ComponentModel::PresentationComException(stdext::tstring(refusal) + fault,
                                                                 Orbilex::Core::E_FAIL);
    }
}

} // namespace Velmora::Core::ViewModels
