/*
 * Lists the generations kept of a pair and puts one of them back as a new save. Undo and redo each
 * ask the history for their target number, restore takes its number from the command line, and all
 * three end in the same routine. That routine copies the generation into a temporary folder while
 * the history is open, closes the history, and then has the document save from that folder. The
 * commands share the folder and number fields that the option parser fills, so their callbacks
 * need this object to stay alive and in place.
 */
#include "HistoryCommands.h"

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <optional>

#include "CommandError.h"
#include "History/HistorySettings.h"
#include "History/PairHistory.h"
#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Cli
{
namespace
{

namespace fs = std::filesystem;
using Core::History::Generation;
using Core::History::PairHistory;
using Json = Output::Json;

// Formats seconds since the epoch in the time zone of the process, so the same generation can read
// differently under another TZ setting. A four-digit year gives 19 characters and a terminator,
// well within the 32 of the buffer.
std::string LocalTime(std::int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    localtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// What the pair on disk is to its history: the pair that the last save wrote, or another.
std::string DiskStateOf(const PairHistory& history, const fs::path& folder)
{
    // A history without a head has no saved pair to compare with, and the head is dereferenced
    // below, so this test has to come first.
    if (!history.GetHead())
    {
        return "unknown";
    }
    return history.Examine(folder).HasSameContent(*history.GetHead()) ? "saved" : "changed";
}

// The folder that a generation's pair is opened from, removed again when the command ends.
class RestoringFolder
{
public:
    // The process id keeps two commands running at once on the same history out of each other's
    // folder. The constructor only clears the path and does not create it.
    explicit RestoringFolder(const PairHistory& history)
        : path(history.GetFolder() / ("restoring-" + std::to_string(::getpid())))
    {
        // An earlier process with the same id may have ended without its destructor running; what
        // it left must not mix with the files of this generation.
        fs::remove_all(path);
    }
    // Each object deletes its path when it ends, so a copy would remove the folder while the other
    // still needs it.
    RestoringFolder(const RestoringFolder&) = delete;
    RestoringFolder& operator=(const RestoringFolder&) = delete;
    ~RestoringFolder()
    {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program, for instance while a failed save is already unwinding.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }

    const fs::path& GetPath() const { return path; }

private:
    fs::path path;
};

} // namespace

HistoryCommands::HistoryCommands(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    CLI::App* history = registrar.Add(
        "history",
        "The generations that the saves of the pair kept: number, time, the command that replaced it, sizes",
        [this] { return History(); });
    registrar.AddFolder(history, folder);
    registrar.AddJson(history);
    using Core::History::HistorySettings;
    // The limits are read from the constants, so the help follows them. Shifting right by 20 turns
    // bytes into MiB: 67108864 >> 20 gives 64.
    history->footer("Each save keeps the pair it replaces in $XDG_STATE_HOME/velmora (by default "
                    "~/.local/state/velmora): the last " +
                    std::to_string(HistorySettings::DefaultGenerations) +
                    " generations of each pair and at most " +
                    std::to_string(HistorySettings::DefaultBudget >> 20) +
                    " MiB, set by VELMORA_HISTORY_GENERATIONS and VELMORA_HISTORY_BUDGET or in "
                    "~/.config/velmora/history.conf (generations = 0 turns it off).");

    CLI::App* undo = registrar.Add("undo-save", "Put back the pair as it was before its last save",
                                   [this] { return UndoSave(); });
    registrar.AddFolder(undo, folder);
    registrar.AddJson(undo);

    CLI::App* redo =
        registrar.Add("redo-save", "Take back the last undo-save", [this] { return RedoSave(); });
    registrar.AddFolder(redo, folder);
    registrar.AddJson(redo);

    CLI::App* restore =
        registrar.Add("restore", "Put back generation GEN of the pair (velmora history lists them)",
                      [this] { return Restore(); });
    registrar.AddFolder(restore, folder);
    restore->add_option("GEN", generationNumber, "The generation")->required();
    registrar.AddJson(restore);
}

ExitStatus HistoryCommands::History()
{
    const fs::path path = stdext::to_utf8(Session::ToPath(folder));
    const auto history = session.OpenSaveHistory().OpenExisting(path);
    // A folder without a history is a normal answer and not a failure. The JSON form keeps the
    // same two keys as the full listing, so a reader needs no special case.
    if (!history)
    {
        if (session.GetOutput().IsJson())
        {
            session.GetOutput().PrintJson({{"Generations", Json::array()}, {"PairOnDisk", "unknown"}});
        }
        else
        {
            session.GetOutput().PrintLine("no generations kept of " + folder);
        }
        return ExitStatus::Success;
    }
    const std::string disk = DiskStateOf(*history, path);
    const std::optional<int> undo = history->GetUndoTarget();
    const std::optional<int> redo = history->GetRedoTarget();
    // An empty optional never equals a number, so without a target no row is marked for that
    // command. Were both targets the same generation, undo-save would be the one shown.
    const auto nextCommand = [&undo, &redo](int number) {
        return number == undo ? "undo-save" : number == redo ? "redo-save" : "";
    };
    const Output output = session.GetOutput();
    if (output.IsJson())
    {
        Json generations = Json::array();
        for (const Generation& generation : history->GetGenerations())
        {
            generations.push_back({{"Number", generation.number},
                                   {"Time", LocalTime(generation.time)},
                                   {"CommandLine", generation.commandLine},
                                   {"MetaImageSize", generation.pair.metaImageSize},
                                   {"SampleImageSize", generation.pair.sampleImageSize},
                                   {"AddedSize", history->GetAddedSize(generation.number)},
                                   {"PutBackBy", nextCommand(generation.number)}});
        }
        output.PrintJson({{"Generations", generations}, {"PairOnDisk", disk}});
        return ExitStatus::Success;
    }
    TextTable table({"Number", "Time", "Replaced by", "META.IMG", "SAMPLE.IMG", "Added", "Put back by"});
    for (const Generation& generation : history->GetGenerations())
    {
        table.AddRow(
            {std::to_string(generation.number), LocalTime(generation.time), generation.commandLine,
             std::to_string(generation.pair.metaImageSize), std::to_string(generation.pair.sampleImageSize),
             std::to_string(history->GetAddedSize(generation.number)), nextCommand(generation.number)});
    }
    output.PrintTable(table);
    // Only the text form needs this sentence, as JSON has already given the state under
    // PairOnDisk. The state "unknown" prints nothing here.
    if (disk == "changed")
    {
        output.PrintLine(
            "the pair on disk is not the one Velmora saved last: another program changed it since");
    }
    return ExitStatus::Success;
}

ExitStatus HistoryCommands::UndoSave()
{
    const fs::path path = stdext::to_utf8(Session::ToPath(folder));
    // The opened history is a temporary that is gone at the end of this statement, leaving just
    // the number. That matters because PutBack opens the same history again.
    const std::optional<int> target = session.OpenWithoutPair().GetSaveHistory().Open(path)->GetUndoTarget();
    if (!target)
    {
        throw CommandError::Failure(L"nothing to undo in " + Session::ToPath(folder) +
                                    L": its history holds no save to take back (velmora history " +
                                    Session::ToPath(folder) + L" lists it)");
    }
    return PutBack(Generation::Kind::Undo, *target, *target);
}

ExitStatus HistoryCommands::RedoSave()
{
    const fs::path path = stdext::to_utf8(Session::ToPath(folder));
    // As in UndoSave, only the number outlives this statement, and the history is released before
    // PutBack opens it.
    const std::optional<int> target = session.OpenWithoutPair().GetSaveHistory().Open(path)->GetRedoTarget();
    if (!target)
    {
        throw CommandError::Failure(L"nothing to redo in " + Session::ToPath(folder) +
                                    L": no undo-save since its last save");
    }
    return PutBack(Generation::Kind::Redo, *target, *target);
}

ExitStatus HistoryCommands::Restore()
{
    // The number is passed on as typed; PutBack looks it up and refuses one that the history does
    // not hold.
    return PutBack(Generation::Kind::Restore, generationNumber, generationNumber);
}

// Target is what gets recorded with the change and number is the generation looked up; the three
// callers pass the same value for both. Both refusals come before the temporary folder is set up
// and before the save, so a bad number leaves the pair as it was.
ExitStatus HistoryCommands::PutBack(Generation::Kind kind, int target, int number)
{
    const stdext::tstring pairFolder = Session::ToPath(folder);
    Document& document = session.OpenWithoutPair();
    auto& saveHistory = document.GetSaveHistory();
    // Declared outside the block below because the files must still exist when the document reads
    // them, yet filled inside it because the folder's path comes from the open history.
    std::optional<RestoringFolder> restoring;
    Generation generation;
    {
        // The history is unlocked again before the save, which records the change in it.
        const auto history = saveHistory.Open(stdext::to_utf8(pairFolder));
        const Generation* found = history->Find(number);
        if (found == nullptr)
        {
            throw CommandError::Failure(L"generation " + std::to_wstring(number) +
                                        L" is not in the history of " + pairFolder + L" (velmora history " +
                                        pairFolder + L" lists it)");
        }
        if (!found->pair.HasPair())
        {
            throw CommandError::Failure(L"generation " + std::to_wstring(number) + L" of " + pairFolder +
                                        L" holds only one file of a pair and cannot be put back");
        }
        // Found points into the history, which goes away at the end of this block, so the
        // generation is copied for the messages printed after the save.
        generation = *found;
        restoring.emplace(*history);
        history->Materialize(generation.pair, restoring->GetPath());
    }
    // The kind and target must be set before the save below, as it is that save which records them
    // in the history.
    saveHistory.SetNextChange(kind, target);
    document.PutBack(stdext::from_utf8(restoring->GetPath().string()), pairFolder);
    const Output output = session.GetOutput();
    if (output.IsJson())
    {
        output.PrintJson({{"Generation", generation.number},
                          {"Time", LocalTime(generation.time)},
                          {"CommandLine", generation.commandLine}});
    }
    else
    {
        output.PrintLine(folder + ": generation " + std::to_string(generation.number) +
                         " put back, the pair of " + LocalTime(generation.time) + " before " +
                         generation.commandLine);
    }
    return ExitStatus::Success;
}

} // namespace Velmora::Cli
