#pragma once

// The names that the tests of the WAVE reader and writer share: the sample types, the stream they read and
// write, and the result code of a refused action.
#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Core/Stream.h"
#include "TestSupport/ComFailure.h"

namespace Orbilex::Multimedia
{

using Audio::AudioSampleType;
using Audio::StereoSample;
using Core::Stream;
using Velmora::TestSupport::ResultCodeOf;

} // namespace Orbilex::Multimedia
