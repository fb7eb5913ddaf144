#pragma once

// The names that the tests of the image and its files share: result codes, the expected-failure checks,
// the record bytes, the validation switch and the files in temporary folders.
#include "ExpectedFailure.h"
#include "ImageBytes.h"
#include "ImageFixture.h"
#include "Orbilex/Core/ResultCodes.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/TemporaryFolder.h"
#include "ValidationSwitch.h"

namespace Velmora::Core::DataModels
{

using Orbilex::Core::E_FAIL;
using Orbilex::Core::E_INVALIDARG;
using Orbilex::Core::HRESULT;
using Orbilex::Core::HRESULT_FROM_WIN32;
using Testing::ExpectFailure;
using Testing::ExpectOutOfRange;
using Testing::ImageBytes;
using Testing::ImageFixture;
using Testing::ValidationSwitch;
using TestSupport::ReadBytes;
using TestSupport::TemporaryFolder;
using TestSupport::WriteBytes;
namespace Win32Error = Orbilex::Core::Win32Error;

} // namespace Velmora::Core::DataModels
