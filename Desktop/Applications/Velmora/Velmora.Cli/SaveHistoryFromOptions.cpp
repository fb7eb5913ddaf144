/*
 * Creates the save history from the environment's settings and gives it the command line; an
 * invalid_argument thrown on the way is turned into a usage error with the same text.
 */
#include "SaveHistoryFromOptions.h"

#include <stdexcept>

#include "CommandError.h"
#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Cli
{

std::shared_ptr<Core::History::SaveHistory> MakeSaveHistory(const GlobalOptions& options)
{
    try
    {
        auto history =
            std::make_shared<Core::History::SaveHistory>(Core::History::HistorySettings::FromEnvironment());
        history->SetCommandLine(options.commandLine);
        return history;
    }
    catch (const std::invalid_argument& e)
    {
        throw CommandError::Usage(stdext::from_utf8(e.what()));
    }
}

} // namespace Velmora::Cli
