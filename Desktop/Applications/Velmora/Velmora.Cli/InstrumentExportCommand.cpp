/*
 * Registers export-instrument and carries it out. The constructor binds the command line's words
 * to fields, which Export reads when the command runs. Export refuses a wrong extension before it
 * opens the document, builds an exporter for the chosen multisample, settles what happens to
 * existing files and only then writes. Errors from the exporter and the file system turn into
 * CommandError with the file's name in front.
 */
#include "InstrumentExportCommand.h"

#include <filesystem>
#include <optional>

#include "CommandError.h"
#include "ErrorReport.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Multimedia/WaveBitDepth.h"
#include "ViewModels/InstrumentExporter.h"
#include "ViewModels/MultisampleViewModel.h"

namespace Velmora::Cli
{

using Core::ViewModels::InstrumentExporter;
using Orbilex::Multimedia::WaveBitDepth;

// CLI11 keeps references to the fields and the callback keeps this, so the object has to stay
// where it is until the command has run.
InstrumentExportCommand::InstrumentExportCommand(CommandRegistrar& registrar)
    : session(registrar.GetSession())
{
    CLI::App* command = registrar.Add(
        "export-instrument",
        "Write multisample M (with its other side, for NAME-L and NAME-R) for a software sampler: FILE.sfz "
        "with WAVE files in the folder FILE beside it, or one SoundFont 2 file FILE.sf2; the key ranges, "
        "original keys, tune, level and loops play as on the instrument",
        [this] { return Export(); });
    registrar.AddFolder(command, folder);
    command->add_option("M", multisampleNumber, "The multisample")->required();
    command->add_option("FILE", fileName, "The .sfz or .sf2 file to write")->required();
    // Only these words: the enumeration's own numbers would take "--bits 1" for 24 bits.
    command
        ->add_option("--bits", bits,
                     "The points' format: 16 (the default) or 24-bit integers, limited to full scale. A "
                     "SoundFont 2 file keeps the lower 8 of 24 bits in an extra chunk (version 2.04), which "
                     "players of older files ignore: they play the upper 16")
        ->option_text("16|24")
        ->check(CLI::IsMember({"16", "24"}));
}

ExitStatus InstrumentExportCommand::Export()
{
    const std::filesystem::path file(fileName);
    // Tested before session.Open, so a wrong extension is a usage error that costs no reading of
    // the folder.
    if (!InstrumentExporter::NamesFormat(file))
    {
        throw CommandError::Usage(L"FILE: " + stdext::from_utf8(fileName) +
                                  L" ends neither in .sfz nor in .sf2, which choose the format");
    }
    Document& document = session.Open(folder);
    std::vector<stdext::tstring> warnings;
    try
    {
        // The IsMember check leaves only "16" and "24", so whatever is not "24" is the default of
        // 16 bits.
        const InstrumentExporter exporter(document.GetViewModel(),
                                          document.SelectMultisample(multisampleNumber), file,
                                          bits == "24" ? WaveBitDepth::Integer24 : WaveBitDepth::Integer16);
        // Has to stand before Write: a refusal throws, and the existing files are left as they
        // are.
        RequireOverwriteAllowed(exporter.GetExistingFiles());
        warnings = exporter.Write();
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
    // Warnings belong to a finished export, so they go to the error output and the status stays
    // Success.
    for (const stdext::tstring& warning : warnings)
    {
        session.GetTerminal().GetErrors() << ErrorReport::FormatLine(L"warning: " + warning, {}) << '\n';
    }
    return ExitStatus::Success;
}

// Files of an earlier export are replaced only when the user says so: asked on a terminal, --yes otherwise.
void InstrumentExportCommand::RequireOverwriteAllowed(
    const std::vector<std::filesystem::path>& existing) const
{
    if (existing.empty() || session.GetOptions().yes)
    {
        return;
    }
    // One existing file gives "a.sfz exists", three give "a.sfz and 2 more files exist"; both
    // messages below continue with "already".
    const std::wstring what =
        stdext::from_utf8(existing.front().string()) +
        (existing.size() == 1 ? L" exists"
                              : L" and " + std::to_wstring(existing.size() - 1) + L" more files exist");
    const Terminal& terminal = session.GetTerminal();
    if (terminal.IsInputInteractive())
    {
        const std::optional<std::string> answer =
            terminal.Ask(ErrorReport::FormatLine(what + L" already; overwrite? [y/n]", {}));
        // Only a lower-case "y" or "yes" agrees. No answer, or any other one, falls through to the
        // failure below, as does input that is not interactive.
        if (answer && (*answer == "y" || *answer == "yes"))
        {
            return;
        }
    }
    throw CommandError::Failure(what + L" already; nothing is written (--yes overwrites)");
}

} // namespace Velmora::Cli
