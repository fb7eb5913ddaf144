#pragma once

#include <string>

#include "ExitStatus.h"
#include "Tarvenel/ComponentModel/PresentationException.h"

namespace Velmora::Cli
{

// A failure that the shell itself finds (a row that does not exist, a refused key map, a value that is not a
// number). It has the form of the view models' errors, so that one raised while a view model waits for an
// answer passes their error conversion unchanged, and it says how the program ends.
class CommandError : public Tarvenel::ComponentModel::PresentationException
{
public:
    CommandError(ExitStatus exitStatus, std::wstring message);

    static CommandError Usage(std::wstring message);
    static CommandError Failure(std::wstring message);
    // Refuses a row number outside 0 to count - 1: "sample 7 does not exist (0 to 3)".
    static void RequireRow(int number, int count, const std::wstring& kind);

    ExitStatus GetExitStatus() const { return exitStatus; }

private:
    ExitStatus exitStatus;
};

} // namespace Velmora::Cli
