#pragma once

#include "DataModels/SampleImage.h"

namespace Velmora::Core::DataModels::Testing
{

// Sets the class-wide validation flag for one scope and turns it back on afterwards.
class ValidationSwitch
{
public:
    explicit ValidationSwitch(bool enabled) { SampleImage::SetValidationCheckEnabled(enabled); }
    ValidationSwitch(const ValidationSwitch&) = delete;
    ValidationSwitch& operator=(const ValidationSwitch&) = delete;
    ~ValidationSwitch() { SampleImage::SetValidationCheckEnabled(true); }
};

} // namespace Velmora::Core::DataModels::Testing
