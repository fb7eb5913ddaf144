#pragma once

#include <memory>

#include "GlobalOptions.h"
#include "History/SaveHistory.h"

namespace Velmora::Cli
{

// The history that keeps the pair each save replaces, with its limits from the environment and the command
// line its saves are recorded with; a limit that is not a number is a usage error, named.
std::shared_ptr<Core::History::SaveHistory> MakeSaveHistory(const GlobalOptions& options);

} // namespace Velmora::Cli
