#pragma once

#include <ostream>
#include <string_view>

namespace Velmora::Cli
{

// One line of progress on standard error, redrawn in place. It is drawn only on a terminal and not when the
// user asked for quiet, so that logs and pipes see none of it.
class Progress
{
public:
    Progress(std::ostream& errors, bool isEnabled);
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    // Clears a line still shown.
    ~Progress();

    void Show(std::string_view text);
    // Removes the line, so that what follows starts on a clean one.
    void Clear();

private:
    std::ostream& errors;
    bool isEnabled;
    bool isShown = false;
};

} // namespace Velmora::Cli
