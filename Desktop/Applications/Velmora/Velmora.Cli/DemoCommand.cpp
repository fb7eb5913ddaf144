/*
 * Writes the demo's sounds into a folder and then runs a fixed list of command lines on it, each
 * through a parser and session of its own, as if typed one after another. The steps share their
 * results through the files in the folder, so their order matters: the pair is created first,
 * filled second and only then listed, checked, exported and plotted. The first step that does not
 * succeed ends the demo with its status.
 */
#include "DemoCommand.h"

#include <filesystem>

#include "CommandLine.h"
#include "DemoSounds.h"
#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Cli
{

DemoCommand::DemoCommand(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    CLI::App* demo = registrar.Add(
        "demo",
        "The built-in demo: synthesises a sine, a sawtooth and a stereo pad, builds a new pair in DIR with "
        "them and a key map, and shows info, the lists, an export and two SVG plots",
        [this] { return Run(); });
    demo->add_option("DIR", folder, "The folder to build it in")->capture_default_str();
}

// A folder the demo built before holds its plots and its WAVE folder beside the pair; any other pair there is
// the user's, and replacing it is asked as ever.
bool DemoCommand::IsEarlierDemo() const
{
    const std::filesystem::path root = std::filesystem::u8path(folder);
    return std::filesystem::is_regular_file(root / "filter.svg") &&
           std::filesystem::is_regular_file(root / "waveform.svg") &&
           std::filesystem::is_directory(root / "wav");
}

ExitStatus DemoCommand::Run()
{
    // Asked before the wav folder is created below, which would make one of the three signs true
    // for every folder.
    const bool isEarlierDemo = IsEarlierDemo();
    const std::string waves = folder + "/wav";
    // Creates the demo's folder as well, being the parent of wav, and leaves existing folders as
    // they are.
    std::filesystem::create_directories(std::filesystem::u8path(waves));
    std::vector<std::string> addWav{"add-wav", folder};
    for (const auto& file : DemoSounds::Write(Session::ToPath(waves)))
    {
        addWav.push_back(stdext::to_utf8(file));
    }
    for (const char* option : {"--coefficients", "0.5,0", "--multisample", "Demo"})
    {
        addWav.emplace_back(option);
    }
    // The --yes is added for new alone, and just when the folder holds an earlier demo.
    const std::vector<std::vector<std::string>> steps{
        isEarlierDemo ? std::vector<std::string>{"--yes", "new", folder}
                      : std::vector<std::string>{"new", folder},
        addWav,
        {"info", folder},
        {"list", folder, "samples"},
        {"list", folder, "multisamples"},
        {"list", folder, "indices", "0"},
        {"check", folder},
        {"export", folder, "0", folder + "/sine.wav"},
        {"filter", folder, "1", "--svg", folder + "/filter.svg"},
        {"waveform", folder, "1", "--svg", folder + "/waveform.svg"},
    };
    for (const auto& step : steps)
    {
        // Compares addresses, so that just the first step goes without a blank line before it.
        if (&step != &steps.front())
        {
            session.GetTerminal().GetOutput() << '\n';
        }
        if (const ExitStatus status = RunStep(step); status != ExitStatus::Success)
        {
            return status;
        }
    }
    session.GetTerminal().GetOutput()
        << "\nThe pair, the WAVE files and the plots are in " << folder << "/.\n";
    return ExitStatus::Success;
}

ExitStatus DemoCommand::RunStep(const std::vector<std::string>& arguments) const
{
    std::ostream& output = session.GetTerminal().GetOutput();
    output << "$ velmora";
    for (const auto& argument : arguments)
    {
        output << ' ' << argument;
    }
    output << '\n';
    Session step(session.GetTerminal(), session.GetOptions());
    return CommandLine(step).Run(arguments);
}

} // namespace Velmora::Cli
