#pragma once

#include <string>
#include <vector>

#include "CommandRegistrar.h"
#include "PropertyAssignment.h"
#include "RowTarget.h"

namespace Velmora::Cli
{

// set, remove, copy, move, add-multisample and add-index: edits of one row through its view model's
// setters and the list commands, saved once at the end.
class EditCommands
{
public:
    explicit EditCommands(CommandRegistrar& registrar);

private:
    ExitStatus Set();
    ExitStatus Remove();
    ExitStatus Copy();
    ExitStatus Move();
    ExitStatus AddMultisample();
    ExitStatus AddIndex();

    // The row named by WHAT and the numbers at the front of the arguments; the rest are PROP=VALUE.
    RowTarget TakeTarget(bool withHeader, std::vector<PropertyAssignment>& assignments) const;
    // Refuses assignments the target's row cannot take, before anything is opened.
    void CheckAssignments(RowTarget::Kind kind, const std::vector<PropertyAssignment>& assignments) const;
    Document& OpenForEdit();
    void ApplyToIndex(Document& document, int multisampleNumber, int indexNumber,
                      const std::vector<PropertyAssignment>& assignments) const;
    void ApplyToSample(Document& document, int number,
                       const std::vector<PropertyAssignment>& assignments) const;
    // The row as errors name it, and what set, copy and add-index do with a value the row stores otherwise.
    PropertyAssignment::Context MakeContext(const RowTarget& target) const;
    void CopyIndex(Document& document, const RowTarget& target) const;
    void PrintAdded(const std::string& what, const Output::Json& row) const;

    Session& session;
    std::string folder;
    std::string outputFolder;
    std::string what;
    std::vector<std::string> arguments;
    int position = -1;
    std::string name;
    bool areUnknownFieldsEnabled = false;
    bool isClampAccepted = false;
    bool isPaired = false;
};

} // namespace Velmora::Cli
