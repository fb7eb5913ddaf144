/*
 * Wraps three streams that it refers to but does not own, so they must outlive it. Whether a
 * person is present is settled once, at construction.
 */
#include "Terminal.h"

#include <unistd.h>

#include <iostream>

namespace Velmora::Cli
{

Terminal::Terminal()
    : Terminal(std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) == 1, isatty(STDERR_FILENO) == 1)
{
}

Terminal::Terminal(std::istream& input, std::ostream& output, std::ostream& errors, bool isInputInteractive,
                   bool isErrorInteractive)
    : input(input), output(output), errors(errors), isInputInteractive(isInputInteractive),
      isErrorInteractive(isErrorInteractive)
{
}

std::optional<std::string> Terminal::Ask(std::string_view question) const
{
    errors << question << ' ' << std::flush;
    std::string answer;
    if (!std::getline(input, answer))
    {
        // At the end of the input nobody has pressed Enter, so this ends the question's line
        // before anything else is printed.
        errors << '\n';
        return std::nullopt;
    }
    return answer;
}

} // namespace Velmora::Cli
