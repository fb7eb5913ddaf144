#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace Velmora::Cli
{

// The process's standard streams and whether a person sits at them: questions are asked only when standard
// input is a terminal, and progress is drawn only when standard error is one.
class Terminal
{
public:
    // Looks at the process's own standard input and standard error.
    Terminal();
    // For a terminal that is or is not interactive, whatever the streams are.
    Terminal(std::istream& input, std::ostream& output, std::ostream& errors, bool isInputInteractive,
             bool isErrorInteractive);

    std::istream& GetInput() const { return input; }
    std::ostream& GetOutput() const { return output; }
    std::ostream& GetErrors() const { return errors; }
    bool IsInputInteractive() const { return isInputInteractive; }
    bool IsErrorInteractive() const { return isErrorInteractive; }

    // Shows the question on standard error and reads one line of answer; none at the end of the input.
    std::optional<std::string> Ask(std::string_view question) const;

private:
    std::istream& input;
    std::ostream& output;
    std::ostream& errors;
    bool isInputInteractive;
    bool isErrorInteractive;
};

} // namespace Velmora::Cli
