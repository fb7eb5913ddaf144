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

} // namespace Velmora::Cli
