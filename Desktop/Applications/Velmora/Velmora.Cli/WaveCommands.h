#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CommandRegistrar.h"
#include "DataModels/NormalizationMode.h"
#include "Tools/ImportPlan.h"
#include "Tools/KeyMap.h"
#include "Tools/WaveFileInfo.h"

namespace Velmora::Cli
{

// add-wav and export: samples from and to WAVE files, through the sample list's commands and dialogs.
class WaveCommands
{
public:
    explicit WaveCommands(CommandRegistrar& registrar);

private:
    using WaveFileInfo = Core::Tools::WaveFileInfo;
    using KeyMap = Core::Tools::KeyMap;
    using ImportPlan = Core::Tools::ImportPlan;

    ExitStatus AddWav();
    ExitStatus Export();

    // The files named, a folder standing for its ".wav" files in name order.
    std::vector<stdext::tstring> FindFiles() const;
    std::pair<double, double> ParseCoefficients() const;
    ExitStatus PrintPlan(const ImportPlan& plan, const std::optional<KeyMap>& keyMap) const;
    static void RequireFit(const ImportPlan& plan);
    void InsertFiles(Document& document, const std::vector<stdext::tstring>& files) const;
    void PrintAdded(Document& document, int firstSample, int sampleCountBefore, int firstMultisample) const;

    Session& session;
    std::string folder;
    std::string outputFolder;
    std::vector<std::string> paths;
    int position = -1;
    std::string coefficients;
    bool isNormalizationOff = false;
    Core::DataModels::NormalizationMode normalization = Core::DataModels::NormalizationMode::Linked;
    bool isDryRun = false;
    std::string multisampleName;
    int sampleNumber = -1;
    std::string fileName;
};

} // namespace Velmora::Cli
