#pragma once

#include <string_view>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::ViewModels
{

// The refusal of a pair that the main window cannot open.
inline constexpr std::wstring_view UnopenableImageMessage = L"The image in this folder cannot be opened. ";

// Loads the pair in the folder into the image and takes it only when its structure is sound by the image's
// consistency query, since rows index the lists by the runs and sample ids the files hold. Failures of the
// load pass on as they are; a pair that is not sound is refused with E_FAIL and the refusal followed by the
// first rule it breaks, as an error for the shell. Deferring, the sample data is read when first needed
// (SampleImage::LoadDeferringData).
void LoadSoundImage(DataModels::SampleImage& image, const stdext::tstring& folder, std::wstring_view refusal,
                    bool defersData = false);
// The same for the records alone (SampleImage::LoadRecords).
void LoadSoundRecords(DataModels::SampleImage& image, const stdext::tstring& folder,
                      std::wstring_view refusal);

} // namespace Velmora::Core::ViewModels
