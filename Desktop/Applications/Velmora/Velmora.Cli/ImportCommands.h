#pragma once

#include <cstdint>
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
    void Choose(Core::ViewModels::ImportWindowViewModel& window);
    // Refuses, before anything is imported, samples that the free sample memory cannot take.
    void RequireRoom(const Core::ViewModels::ImportWindowViewModel& window, std::uint64_t freeBytes) const;
    // What was imported, numbered as it now stands in the pair and in the source.
    void Print(int firstMultisample, int firstSample) const;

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
