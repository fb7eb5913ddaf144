#pragma once

#include <ostream>
#include <string>

#include "ProgramReference.h"

namespace Velmora::Cli
{

// The program's manual page, velmora(1), in roff with the man macros: the description and every command
// with its arguments, as the parser holds them.
class ManualPage
{
public:
    explicit ManualPage(const ProgramReference& program) : program(program) {}

    void Write(std::ostream& out) const;

private:
    void WriteArguments(std::ostream& out, const std::vector<ArgumentReference>& arguments) const;
    void WriteCommand(std::ostream& out, const CommandReference& command) const;

    const ProgramReference& program;
};

} // namespace Velmora::Cli
