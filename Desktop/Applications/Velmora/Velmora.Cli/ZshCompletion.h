#pragma once

#include <ostream>
#include <string>

#include "ProgramReference.h"

namespace Velmora::Cli
{

// The program's completion for zsh: an _arguments specification of each command, written from the parser,
// with descriptions from its help.
class ZshCompletion
{
public:
    explicit ZshCompletion(const ProgramReference& program) : program(program) {}

    void Write(std::ostream& out) const;

private:
    void WriteAssignments(std::ostream& out) const;
    void WriteCommand(std::ostream& out, const CommandReference& command,
                      const std::vector<std::string>& commands) const;

    const ProgramReference& program;
};

} // namespace Velmora::Cli
