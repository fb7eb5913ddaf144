#pragma once

#include <string>
#include <vector>

#include "CommandRegistrar.h"
#include "Tools/LoopSeam.h"

namespace Velmora::Cli
{

// check and where-used: findings about the pair and the zones that play a sample, from its records
// (PairRecords).
class AnalysisCommands
{
public:
    explicit AnalysisCommands(CommandRegistrar& registrar);

private:
    struct Finding
    {
        std::string kind;
        int multisample;
        int zone;
        int sample;
        std::string message;
        // The message as its own line of the report.
        std::string line;
    };

    ExitStatus Check();
    ExitStatus WhereUsed();

    std::vector<Finding> FindLeftovers(const stdext::tstring& path) const;
    static std::vector<Finding> CheckFileLengths(const PairRecords& records);
    static std::vector<Finding> CheckTopKeys(const PairRecords& records);
    static std::vector<Finding> CheckImage(const PairRecords& records);
    std::vector<Finding> CheckSaveHistory(const PairRecords& records) const;
    std::vector<Finding> CheckLoopSeams(Document& document) const;
    void PrintFindings(const std::vector<Finding>& findings) const;

    Session& session;
    std::string folder;
    int sampleNumber = -1;
    bool isCheckingSeams = false;
    double seamThreshold = Core::Tools::LoopSeam::DefaultClickDecibels;
};

} // namespace Velmora::Cli
