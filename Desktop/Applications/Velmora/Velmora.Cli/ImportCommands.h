#pragma once

#include <string>
#include <vector>

#include "CommandRegistrar.h"

namespace Velmora::Core::ViewModels
{
class ImportWindowViewModel;
}

namespace Velmora::Cli
{

// import: multisamples and samples from a second pair, chosen in the import window's view model, which takes
// along the samples that the chosen multisamples play.
class ImportCommands
{
public:
    explicit ImportCommands(CommandRegistrar& registrar);

private:
    struct Chosen
    {
        std::string kind;
        int number;
        std::string name;
        bool isTakenAlong;
    };

    ExitStatus Import();
    // The import window's answer: ticks the rows asked for and notes what ends up chosen.
    bool Choose(Core::ViewModels::ImportWindowViewModel& window);
    void Print() const;

    Session& session;
    std::string folder;
    std::string outputFolder;
    std::string sourceFolder;
    std::vector<int> multisampleNumbers;
    std::vector<int> sampleNumbers;
    bool isAll = false;
    std::vector<Chosen> chosen;
};

} // namespace Velmora::Cli
