#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CommandRegistrar.h"
#include "DataModels/NormalizationMode.h"
#include "DataModels/WaveImportSettings.h"
#include "Tools/ImportPlan.h"
#include "Tools/KeyMap.h"
#include "Tools/WaveFileInfo.h"
#include "WaveFileInsertion.h"

namespace Velmora::Cli
{

// add-wav: samples from WAVE files, through the sample list's commands and dialogs.
class WaveCommands
{
public:
    explicit WaveCommands(CommandRegistrar& registrar);

private:
    using WaveFileInfo = Core::Tools::WaveFileInfo;
    using KeyMap = Core::Tools::KeyMap;
    using ImportPlan = Core::Tools::ImportPlan;
    using Choice = WaveFileInsertion::CoefficientChoice;
    // The pairs that --coefficients auto chose, by file.
    using Choices = WaveFileInsertion::CoefficientChoices;

    ExitStatus AddWav();

    // The files named, a folder standing for its ".wav" files in name order; what a folder leaves out is
    // listed.
    std::vector<stdext::tstring> FindFiles() const;
    // The pair given for every file; none when each file's own is chosen or the window's is kept.
    std::optional<std::pair<double, double>> ParseCoefficients() const;
    bool IsChoosingCoefficients() const { return coefficients == "auto"; }
    // For the plan: what --coefficients auto would choose for each file that can be read.
    Choices ChooseCoefficients(const Core::ViewModels::MainWindowViewModel& viewModel,
                               const std::vector<WaveFileInfo>& infos) const;
    Core::DataModels::NormalizationMode GetNormalizationMode() const;
    Core::DataModels::WaveImportSettings GetImportSettings() const;
    void LeaveOutUnkeyed(std::vector<stdext::tstring>& files, std::vector<WaveFileInfo>& infos,
                         std::vector<ImportPlan::File>& planFiles) const;
    // Names every file that cannot be read, and refuses them all.
    void RequireReadable(const std::vector<std::wstring>& unreadable) const;
    ExitStatus PrintPlan(const ImportPlan& plan, const std::optional<KeyMap>& keyMap,
                         const std::vector<WaveFileInfo>& infos, const Choices& choices) const;
    static void RequireFit(const ImportPlan& plan);
    Choices InsertFiles(Document& document, const std::vector<stdext::tstring>& files) const;

    Session& session;
    std::string folder;
    std::string outputFolder;
    std::vector<std::string> paths;
    int position = -1;
    std::string coefficients;
    bool isNormalizationOff = false;
    Core::DataModels::NormalizationMode normalization = Core::DataModels::NormalizationMode::Linked;
    Core::DataModels::LoopChoice loopChoice = Core::DataModels::LoopChoice::FileOrDefault;
    std::optional<double> trimDecibels;
    double fadeInMilliseconds = 0.0;
    double fadeOutMilliseconds = 0.0;
    std::optional<std::int32_t> samplingRate;
    bool isFitting = false;
    // The rates that --fit planned, by file.
    std::map<stdext::tstring, double> plannedRates;
    bool isDryRun = false;
    std::string multisampleName;
    bool isSkippingUnkeyed = false;
};

} // namespace Velmora::Cli
