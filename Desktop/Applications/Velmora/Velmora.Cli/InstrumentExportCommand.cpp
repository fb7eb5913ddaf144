#include "InstrumentExportCommand.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <optional>

#include "CommandError.h"
#include "DataModels/ExportRate.h"
#include "ErrorReport.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Tools/InstrumentExport.h"
#include "Tools/SfzWriter.h"
#include "Tools/SoundFontWriter.h"
#include "ViewModels/MultisampleViewModel.h"

namespace Velmora::Cli
{
namespace
{

InstrumentExportCommand::InstrumentFormat FormatOf(const std::string& fileName)
{
    std::string extension = std::filesystem::path(fileName).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (extension == ".sfz")
    {
        return InstrumentExportCommand::InstrumentFormat::Sfz;
    }
    if (extension == ".sf2")
    {
        return InstrumentExportCommand::InstrumentFormat::SoundFont;
    }
    throw CommandError::Usage(L"FILE: " + stdext::from_utf8(fileName) +
                              L" ends neither in .sfz nor in .sf2, which choose the format");
}

} // namespace

InstrumentExportCommand::InstrumentExportCommand(CommandRegistrar& registrar)
    : session(registrar.GetSession())
{
    CLI::App* command = registrar.Add(
        "export-instrument",
        "Write multisample M (with its other side, for NAME-L and NAME-R) for a software sampler: FILE.sfz "
        "with 16-bit WAVE files in the folder FILE beside it, or one SoundFont 2 file FILE.sf2; the key "
        "ranges, original keys, tune, level and loops play as on the instrument",
        [this] { return Export(); });
    registrar.AddFolder(command, folder);
    command->add_option("M", multisampleNumber, "The multisample")->required();
    command->add_option("FILE", fileName, "The .sfz or .sf2 file to write")->required();
}

ExitStatus InstrumentExportCommand::Export()
{
    const InstrumentFormat format = FormatOf(fileName);
    Document& document = session.Open(folder);
    const stdext::tstring multisampleName = document.SelectMultisample(multisampleNumber).GetName();
    auto& viewModel = document.GetViewModel();
    // Every export says its rate, so that in the shell one export's options never reach the next.
    viewModel.SetExportRate(Core::DataModels::ExportRate::Standard());
    std::vector<stdext::tstring> warnings;
    try
    {
        const Core::Tools::InstrumentExport instrument(viewModel.GetMainDataModel(), multisampleNumber);
        if (instrument.GetPlan().GetRegions().empty())
        {
            throw CommandError::Failure(L"no zone of " + multisampleName +
                                        L" plays a sample; nothing is written");
        }
        warnings = Write(instrument, format);
    }
    catch (const Orbilex::Core::ComException& e)
    {
        throw CommandError::Failure(
            stdext::from_utf8(fileName) + L": " +
            stdext::from_utf8(ErrorReport::Describe(e.GetDescription(), e.GetResultCode())));
    }
    catch (const std::filesystem::filesystem_error& e)
    {
        throw CommandError::Failure(stdext::from_utf8(e.path1().string()) + L": " +
                                    stdext::from_utf8(e.code().message()));
    }
    for (const stdext::tstring& warning : warnings)
    {
        session.GetTerminal().GetErrors() << ErrorReport::FormatLine(L"warning: " + warning, {}) << '\n';
    }
    return ExitStatus::Success;
}

// The instrument's files; returns every warning, the instrument's and the writer's.
std::vector<stdext::tstring> InstrumentExportCommand::Write(const Core::Tools::InstrumentExport& instrument,
                                                            InstrumentFormat format) const
{
    std::vector<stdext::tstring> warnings = instrument.GetWarnings();
    if (format == InstrumentFormat::Sfz)
    {
        const Core::Tools::SfzWriter writer(instrument, std::filesystem::path(fileName));
        RequireOverwriteAllowed(writer.GetFiles());
        writer.Write();
        return warnings;
    }
    RequireOverwriteAllowed({std::filesystem::path(fileName)});
    const auto more = Core::Tools::SoundFontWriter::Write(instrument, Session::ToPath(fileName));
    warnings.insert(warnings.end(), more.begin(), more.end());
    return warnings;
}

// Files of an earlier export are replaced only when the user says so: asked on a terminal, --yes otherwise.
void InstrumentExportCommand::RequireOverwriteAllowed(const std::vector<std::filesystem::path>& files) const
{
    std::vector<std::filesystem::path> existing;
    std::copy_if(files.begin(), files.end(), std::back_inserter(existing),
                 [](const std::filesystem::path& file) { return std::filesystem::exists(file); });
    if (existing.empty() || session.GetOptions().yes)
    {
        return;
    }
    const std::wstring what =
        stdext::from_utf8(existing.front().string()) +
        (existing.size() == 1 ? L" exists"
                              : L" and " + std::to_wstring(existing.size() - 1) + L" more files exist");
    const Terminal& terminal = session.GetTerminal();
    if (terminal.IsInputInteractive())
    {
        const std::optional<std::string> answer =
            terminal.Ask(ErrorReport::FormatLine(what + L" already; overwrite? [y/n]", {}));
        if (answer && (*answer == "y" || *answer == "yes"))
        {
            return;
        }
    }
    throw CommandError::Failure(what + L" already; nothing is written (--yes overwrites)");
}

} // namespace Velmora::Cli
