#pragma once

#include <ostream>
#include <string>

#include "ProgramReference.h"

namespace Velmora::Cli
{

// The program's completion for bash: a table of each command's options and positional arguments, written
// from the parser, and the function that reads the words typed so far against it.
class BashCompletion
{
public:
    explicit BashCompletion(const ProgramReference& program) : program(program) {}

    void Write(std::ostream& out) const;

    // How an argument's value is completed, as the function reads it: "folder", "file:wav,sf2",
    // "choice:a,b", "command", "assignments:ROW" (ROW empty when WHAT names it) or "none"; "..." follows
    // when the argument repeats.
    static std::string DescribeCompletion(const ArgumentReference& argument);

private:
    void WriteRows(std::ostream& out) const;
    void WriteCommands(std::ostream& out) const;

    const ProgramReference& program;
};

} // namespace Velmora::Cli
