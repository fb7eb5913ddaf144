/*
 * Copies chosen multisamples and samples from a second pair into the opened one by answering the
 * import window in place of a user. The command runs the view model's import, and while that waits
 * for its answer the rows are ticked, noted and measured against the free sample memory. The noted
 * rows then serve the report, which works out their new numbers from the list sizes taken before
 * the import. The order therefore matters: count, import, commit, print.
 */
#include "ImportCommands.h"

#include <algorithm>

#include "CommandError.h"
#include "DataModels/ImageFormat.h"
#include "DataModels/SampleImage.h"
#include "Tools/ImportPlan.h"
#include "ViewModels/ImportMultisampleViewModel.h"
#include "ViewModels/ImportSampleViewModel.h"
#include "ViewModels/ImportWindowViewModel.h"

namespace Velmora::Cli
{
namespace
{

using Json = Output::Json;
using Core::Tools::ImportPlan;

constexpr std::uint64_t SampleMemorySize = Core::DataModels::ImageFormat::DataAreaSize;

// Serves both the multisample and the sample list. Numbers count from 0, so a source with 10
// samples accepts 0 to 9; a negative number or 10 is refused by name and kind before the list is
// indexed.
template <class Rows> auto& RowOf(Rows& rows, int number, const std::wstring& kind)
{
    if (number < 0 || number >= rows.GetCount())
    {
        throw CommandError::Failure(L"the source has no " + kind + L" " + std::to_wstring(number));
    }
    return *rows[number];
}

// A command that cannot run at the moment is skipped without an error.
void ExecuteIfPossible(Tarvenel::Windows::Input::ICommand& command)
{
    if (command.CanExecute({}))
    {
        command.Execute({});
    }
}

bool Contains(const std::vector<int>& numbers, int number)
{
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

} // namespace

ImportCommands::ImportCommands(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    CLI::App* import = registrar.Add("import",
                                     "Import multisamples and samples from the pair in SOURCE_DIR; the "
                                     "samples that chosen multisamples play "
                                     "are taken along",
                                     [this] { return Import(); });
    registrar.AddFolder(import, folder);
    import->add_option("SOURCE_DIR", sourceFolder, "Folder of the pair to import from")->required();
    import->add_option("--multisample", multisampleNumbers,
                       "A multisample of the source to import (repeatable)");
    import->add_option("--sample", sampleNumbers, "A sample of the source to import (repeatable)");
    import->add_flag("--all", isAll, "Import every multisample and sample");
    registrar.AddOutput(import, outputFolder);
    registrar.AddJson(import);
}

ExitStatus ImportCommands::Import()
{
    // This is tested before the session opens a folder, so a command line that asks for nothing is
    // refused at once.
    if (!isAll && multisampleNumbers.empty() && sampleNumbers.empty())
    {
        throw CommandError::Usage(L"import needs --multisample N, --sample N or --all");
    }
    Document& document = session.Open(folder);
    auto& interaction = document.GetInteraction();
    // The list is a member and outlives one run; without this a second import on the same object
    // would report and measure the earlier rows again.
    chosen.clear();
    interaction.SetFolder(Session::ToPath(sourceFolder));
    // Both counts have to be read before the import, as they become the numbers of the first rows
    // appended.
    const int firstMultisample = document.GetViewModel().GetMultisamples().GetCount();
    const int firstSample = document.GetViewModel().GetSamples().GetCount();
    // Capping the used size at the memory size keeps the unsigned subtraction from wrapping: an
    // image that uses more than the whole area has 0 bytes free, not a huge number.
    const std::uint64_t freeBytes =
        SampleMemorySize -
        std::min<std::uint64_t>(document.GetViewModel().GetActualSampleDataSize(), SampleMemorySize);
    interaction.WhileAnswering(TerminalInteraction::ImportAnswer(
                                   [this, freeBytes](auto& window)
                                   {
                                       // Choosing must come first, since the room needed is added
                                       // up from the rows it notes. Returning true accepts the
                                       // window.
                                       Choose(window);
                                       RequireRoom(window, freeBytes);
                                       return true;
                                   }),
                               [&] { document.GetViewModel().GetImportCommand().Execute({}); });
    session.Commit(outputFolder);
    Print(firstMultisample, firstSample);
    return ExitStatus::Success;
}

void ImportCommands::Choose(Core::ViewModels::ImportWindowViewModel& window)
{
    auto& multisamples = window.GetMultisamples();
    auto& samples = window.GetSamples();
    if (isAll)
    {
        ExecuteIfPossible(window.GetCheckAllMultisamplesCommand());
        ExecuteIfPossible(window.GetCheckAllSamplesCommand());
    }
    for (const int number : multisampleNumbers)
    {
        RowOf(multisamples, number, L"multisample").SetIsSelected(true);
    }
    for (const int number : sampleNumbers)
    {
        RowOf(samples, number, L"sample").SetIsSelected(true);
    }
    // The selection is read back only after all ticking is done, because ticking a multisample
    // also selects the samples it plays. Scanning the rows notes each one once, even if its number
    // was given twice, and leaves the list in source order, which Print relies on.
    for (int number = 0; number < multisamples.GetCount(); ++number)
    {
        if (multisamples[number]->IsSelected())
        {
            chosen.push_back({"multisample", number, Output::ToText(multisamples[number]->GetName()), false});
        }
    }
    for (int number = 0; number < samples.GetCount(); ++number)
    {
        if (samples[number]->IsSelected())
        {
            // With --multisample 2 --sample 5, where multisample 2 plays samples 4 and 5, sample 4
            // is marked as taken along and sample 5 is not. With --all no sample is marked.
            const bool isTakenAlong = !isAll && !Contains(sampleNumbers, number);
            chosen.push_back({"sample", number, Output::ToText(samples[number]->GetName()), isTakenAlong});
        }
    }
}

// The image would refuse part way, with no more than "Unspecified error", the first sample that no longer
// fits.
void ImportCommands::RequireRoom(const Core::ViewModels::ImportWindowViewModel& window,
                                 std::uint64_t freeBytes) const
{
    // The row numbers noted by Choose index this list directly, so it must have the same order as
    // the window's sample rows.
    const auto& samples = window.GetSampleImage().GetSamples();
    std::uint64_t neededBytes = 0;
    for (const Chosen& row : chosen)
    {
        if (row.kind == "sample")
        {
            const auto& sample = *samples[static_cast<std::size_t>(row.number)];
            // The end address is part of the sample, hence the 1: from 1000 to 1999 is 1000 bytes.
            // Working in 64 bits keeps the sum over many samples from overflowing.
            neededBytes += std::uint64_t{sample.GetEndAddress()} - sample.GetStartAddress() + 1;
        }
    }
    // Samples that take exactly the free bytes are accepted.
    if (neededBytes > freeBytes)
    {
        throw CommandError::Failure(L"the chosen samples take " + std::to_wstring(neededBytes) +
                                    L" bytes of sample memory, but only " + std::to_wstring(freeBytes) +
                                    L" are free");
    }
}

// The imported rows are appended in the source's order, samples after the pair's samples and multisamples
// after its multisamples.
void ImportCommands::Print(int firstMultisample, int firstSample) const
{
    const Output output = session.GetOutput();
    Json multisamples = Json::array();
    Json samples = Json::array();
    TextTable table({"Imported", "Number", "Name", "SourceNumber", "Note"});
    for (const Chosen& row : chosen)
    {
        const bool isSample = row.kind == "sample";
        Json& rows = isSample ? samples : multisamples;
        // The size is read before the row is added, so it counts the earlier rows of the same
        // kind. With 12 samples in the pair before the import, the third imported sample gets 12 +
        // 2 = 14.
        const int number = (isSample ? firstSample : firstMultisample) + static_cast<int>(rows.size());
        Json entry = {{"Number", number}, {"Name", row.name}, {"SourceNumber", row.number}};
        if (isSample)
        {
            entry["IsTakenAlong"] = row.isTakenAlong;
        }
        rows.push_back(entry);
        table.AddRow({row.kind, std::to_string(number), row.name, std::to_string(row.number),
                      row.isTakenAlong ? "taken along" : ""});
    }
    if (output.IsJson())
    {
        output.PrintJson({{"Multisamples", multisamples}, {"Samples", samples}});
    }
    else
    {
        output.PrintTable(table);
    }
}

} // namespace Velmora::Cli
