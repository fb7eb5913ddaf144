#pragma once

#include <string>
#include <vector>

#include "CommandRegistrar.h"
#include "RowTarget.h"

namespace Velmora::Cli
{

// info, list and show: what the pair holds, read from its records (PairRecords) under the view models'
// property names.
class ListingCommands
{
public:
    explicit ListingCommands(CommandRegistrar& registrar);

private:
    ExitStatus Info();
    ExitStatus List();
    ExitStatus Show();
    ExitStatus ListSeams();
    ExitStatus ShowSeam(const RowTarget& target);

    void ListSamples(const PairRecords& records, const Output& output) const;
    void ListMultisamples(const PairRecords& records, const Output& output) const;
    void ListIndices(const PairRecords& records, const Output& output) const;

    Session& session;
    std::string folder;
    std::string what;
    int multisampleNumber = -1;
    std::vector<std::string> arguments;
    bool isSeams = false;
};

} // namespace Velmora::Cli
