#include "DataModels/RecordField.h"

#include <stdexcept>
#include <string>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{

void RecordField::Check(std::int64_t value, bool isValidationCheckEnabled, std::wstring_view fileName) const
{
    switch (check)
    {
    case FieldCheck::Expected:
        _ThrowIfFalse(!isValidationCheckEnabled || value == expected, fileName, checkLine);
        return;
    case FieldCheck::Unknown:
        _ThrowIfTrue(isValidationCheckEnabled, fileName, ruleLine);
        if (checkLine == 0)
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
    if (value < minimum || value > maximum)
    {
        _ThrowOutOfRange(std::to_wstring(value), std::to_wstring(minimum), std::to_wstring(maximum), fileName,
                         checkLine);
    }
}

} // namespace Velmora::Core::DataModels
