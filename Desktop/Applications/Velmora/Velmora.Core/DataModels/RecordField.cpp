/*
 * Tests a value against its field's rule and throws when it is refused, so a caller must check
 * before it stores.
 */
#include "DataModels/RecordField.h"

#include <stdexcept>
#include <string>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{

void RecordField::Check(std::int64_t value, bool isValidationCheckEnabled) const
{
    switch (check)
    {
    case FieldCheck::Expected:
        _ThrowIfFalse(!isValidationCheckEnabled || value == expected, checkLocation);
        return;
    case FieldCheck::Unknown:
        _ThrowIfTrue(isValidationCheckEnabled, ruleLocation);
        // Line number 0 marks NoLocation: the field has no range check of its own.
        if (checkLocation.GetLineNumber() == 0)
        {
            return;
        }
        break;
    case FieldCheck::Range:
        break;
    case FieldCheck::ReadOnly:
        throw std::logic_error("a read-only field is set only by the image");
    case FieldCheck::None:
        return;
    }
    // Both bounds are allowed: with 0 to 127, 127 passes and 128 throws.
    if (value < minimum || value > maximum)
    {
        _ThrowOutOfRange(std::to_wstring(value), std::to_wstring(minimum), std::to_wstring(maximum),
                         checkLocation);
    }
}

} // namespace Velmora::Core::DataModels
