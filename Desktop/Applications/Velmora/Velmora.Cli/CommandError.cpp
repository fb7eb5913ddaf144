/*
 * Pairs an error message with the exit status the program ends with, and checks row numbers.
 */
#include "CommandError.h"

#include <utility>

namespace Velmora::Cli
{

CommandError::CommandError(ExitStatus exitStatus, std::wstring message)
    : PresentationException(std::move(message)), exitStatus(exitStatus)
{
}

CommandError CommandError::Usage(std::wstring message)
{
    return CommandError(ExitStatus::UsageError, std::move(message));
}

CommandError CommandError::Failure(std::wstring message)
{
    return CommandError(ExitStatus::Failure, std::move(message));
}

void CommandError::RequireRow(int number, int count, const std::wstring& kind)
{
    // Rows count from 0, so a count of 4 admits 0 to 3; with a count of 0 any number is refused,
    // and the text says there are none.
    if (number < 0 || number >= count)
    {
        throw Failure(kind + L" " + std::to_wstring(number) + L" does not exist (" +
                      (count == 0 ? L"there are none" : L"0 to " + std::to_wstring(count - 1)) + L")");
    }
}

} // namespace Velmora::Cli
