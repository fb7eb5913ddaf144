/*
 * Creates empty pairs, compacts sample data, trims silence and moves sample addresses to zero
 * crossings. The constructor binds the command-line options to fields, which parsing fills before
 * a handler runs. The handlers open a document through the session, change it, commit it to the
 * output folder and then print text or JSON. Apart from the creation of a new pair, they commit
 * only after finding something changed. Trim and the paired zero-cross write addresses as property
 * assignments, so the row setters apply their own rules.
 */
#include "DocumentCommands.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "CommandError.h"
#include "DataModels/MainDataModel.h"
#include "DataModels/SoundingRange.h"
#include "PropertyAssignment.h"
#include "RowProperties.h"
#include "ViewModels/PairedSampleEdit.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Cli
{
namespace
{

using AddressField = Core::ViewModels::SampleViewModel::AddressField;

// Ties a word typed on the command line to the view model's address field.
struct AddressName
{
    const char* name;
    AddressField field;
};

// The option check and the lookup both read this table, so a word accepted by one is known to the
// other. A word followed by "Address" must also be a property name, as "Loop" gives "LoopAddress".
constexpr AddressName AddressNames[] = {
    {"Start", AddressField::Start},     {"End", AddressField::End},
    {"Loop", AddressField::Loop},       {"Offset1", AddressField::Offset1},
    {"Offset2", AddressField::Offset2}, {"Offset3", AddressField::Offset3},
    {"Offset4", AddressField::Offset4}, {"Offset5", AddressField::Offset5},
    {"Offset6", AddressField::Offset6}, {"Offset7", AddressField::Offset7},
    {"Offset8", AddressField::Offset8},
};

std::vector<std::string> AddressWords()
{
    std::vector<std::string> words;
    for (const AddressName& address : AddressNames)
    {
        words.emplace_back(address.name);
    }
    return words;
}

// The option check has already limited the name to the table's words; the throw covers a caller
// that skips that check.
AddressField ToAddressField(const std::string& name)
{
    for (const AddressName& address : AddressNames)
    {
        if (name == address.name)
        {
            return address.field;
        }
    }
    throw CommandError::Usage(L"no such address");
}

// trim --pair: the sum of sides of different lengths would cut the longer one's sound.
void RequireOneLength(const Core::ViewModels::PairedSampleEdit& pair)
{
    // Widened to signed 64 bits, because an end below its start would wrap in unsigned arithmetic.
    // The end is inclusive, but the missing one cancels out: 1000 to 1999 and 5000 to 5999 both
    // give 999.
    const auto length = [](const Core::ViewModels::SampleViewModel& side)
    { return std::int64_t{side.GetEndAddress()} - side.GetStartAddress(); };
    if (length(pair.GetSample()) != length(pair.GetPartner()))
    {
        throw CommandError::Failure(L"samples " + std::to_wstring(pair.GetSample().GetNumber()) + L" and " +
                                    std::to_wstring(pair.GetPartner().GetNumber()) +
                                    L" differ in length: --pair needs sides of one length");
    }
}

} // namespace

// Options and handlers keep references to this object's fields, so it must stay in place for as
// long as the registered commands can run. Commands share fields such as folder, sampleNumber and
// isPaired.
DocumentCommands::DocumentCommands(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    CLI::App* create =
        registrar.Add("new", "Create an empty pair (asks before overwriting one)", [this] { return New(); });
    // In the shell there is no DIR option, and New commits with the folder field as it stands.
    if (!registrar.IsShell())
    {
        create->add_option("DIR", outputFolder, "The folder to create it in")->required();
    }

    CLI::App* compact =
        registrar.Add("compact", "Close the gaps in the sample data and save", [this] { return Compact(); });
    registrar.AddFolder(compact, folder);
    registrar.AddOutput(compact, outputFolder);
    registrar.AddJson(compact);

    CLI::App* zeroCross = registrar.Add(
        "zero-cross", "Move an address of sample N to the previous or next zero crossing of its waveform",
        [this] { return ZeroCross(); });
    registrar.AddFolder(zeroCross, folder);
    zeroCross->add_option("N", sampleNumber, "The sample")->required();
    zeroCross->add_option("ADDRESS", address, "Start, End, Loop or Offset1 to Offset8")
        ->required()
        ->check(CLI::IsMember(AddressWords()));
    zeroCross->add_option("DIRECTION", direction, "previous or next")
        ->required()
        ->check(CLI::IsMember({"previous", "next"}));
    auto* stored =
        zeroCross->add_flag("--stored", isStored, "Search the stored data rather than the decoded waveform");
    // A paired search works on the sum of both sides, for which there is no choice of stored data,
    // hence the exclusion.
    zeroCross
        ->add_flag("--pair", isPaired,
                   "N is a NAME-L or NAME-R sample: search the crossing of both sides' sum, within N's start "
                   "and end, and move the address of both")
        ->excludes(stored);
    registrar.AddOutput(zeroCross, outputFolder);
    registrar.AddJson(zeroCross);

    CLI::App* trim = registrar.Add("trim",
                                   "Move the start and end of sample N to its first and last sounding points "
                                   "(5 ms before the first stay); the save's compaction frees the rest",
                                   [this] { return Trim(); });
    registrar.AddFolder(trim, folder);
    trim->add_option("N", sampleNumber, "The sample")->required();
    trim->add_option("--threshold", threshold,
                     "Points quieter than DB below the sample's peak are silence (60 and -60 alike; 60 "
                     "unless given)")
        ->option_text("DB")
        ->check(CLI::Range(-200.0, 200.0));
    trim->add_flag("--pair", isPaired,
                   "N is a NAME-L or NAME-R sample: trim both sides alike, to where their sum sounds");
    registrar.AddOutput(trim, outputFolder);
    registrar.AddJson(trim);
}

ExitStatus DocumentCommands::New()
{
    session.OpenEmpty();
    session.Commit(outputFolder);
    return ExitStatus::Success;
}

ExitStatus DocumentCommands::Compact()
{
    Document& document = session.Open(folder);
    auto& viewModel = document.GetViewModel();
    // Read ahead of the compaction, which changes it. With 100000 bytes before and 90000 after,
    // 10000 are freed and the pair is saved.
    const auto before = viewModel.GetActualSampleDataSize();
    document.Compact();
    const auto after = viewModel.GetActualSampleDataSize();
    // Without a gap there is nothing to gain, and a save would only touch the files.
    const bool isFreed = after < before;
    if (isFreed)
    {
        session.Commit(outputFolder);
    }
    const Output output = session.GetOutput();
    if (output.IsJson())
    {
        output.PrintJson({{"ActualSampleDataSize", after}, {"FreedSampleDataSize", before - after}});
    }
    else
    {
        output.PrintLine("sample data: " + std::to_string(after) + " bytes used, " +
                         (isFreed ? std::to_string(before - after) + " bytes freed"
                                  : std::string("no gaps to close; nothing was written")));
    }
    return ExitStatus::Success;
}

ExitStatus DocumentCommands::Trim()
{
    using Core::DataModels::SampleImage;
    using Core::DataModels::SoundingRange;
    Document& document = session.Open(folder);
    // This lookup refuses a missing sample, and so must come before the same number indexes the
    // image's list below.
    auto& sample = document.GetSample(sampleNumber);
    const SampleImage& image = document.GetViewModel().GetMainDataModel().GetSampleImage();
    const SampleImage::Sample& record = *image.GetSamples()[static_cast<std::size_t>(sampleNumber)];
    // Copied now, because the setters change the record later and the report still needs the old
    // addresses.
    const std::uint32_t start = record.GetStartAddress();
    const std::uint32_t end = record.GetEndAddress();
    const std::wstring row = L"sample " + std::to_wstring(sampleNumber);
    // A damaged record must not size the search or read beyond the data.
    if (start > end || end >= SampleImage::SampleDataSize)
    {
        throw CommandError::Failure(row + L": its start and end do not lie within the sample data");
    }
    std::optional<Core::ViewModels::PairedSampleEdit> pair;
    if (isPaired)
    {
        // The sides are compared here, before the sum is decoded over this sample's range.
        pair = document.GetPair(sampleNumber);
        RequireOneLength(*pair);
    }
    // Both ends count: 1000 to 1999 makes 1000 levels. The pair's sum arrives decoded, while a
    // single sample gets an empty buffer of exactly the size the decoder fills below.
    std::vector<float> levels = pair ? pair->DecodeSum(start, end) : std::vector<float>(end - start + 1);
    if (!pair)
    {
        const auto data = image.GetSampleData().cbegin();
        // The decoder takes a half-open range, hence the + 1 that keeps the end point in.
        image.DecodeSampleData(static_cast<std::int16_t>(record.GetFilterCoefficient1()),
                               static_cast<std::int16_t>(record.GetFilterCoefficient2()), data + start,
                               data + end + 1, levels.begin());
    }
    // Loudness is judged by magnitude, so a negative peak counts as much as a positive one.
    std::transform(levels.begin(), levels.end(), levels.begin(), [](float value) { return std::abs(value); });
    const auto sounding = SoundingRange::Find(levels, threshold);
    if (!sounding)
    {
        throw CommandError::Failure(row + L" is silent: there is nothing to keep");
    }
    // The 5 ms depend on the sample's own rate, which follows from its pitch: at 48000 Hz they are
    // 240 points.
    const std::uint64_t preRoll =
        SoundingRange::PreRollPoints(SampleImage::ConvertPitchToSamplingRate(record.GetPitch()));
    // The positions found count from the sample's start, not from the start of the data. With
    // start 1000, first 500 and a pre-roll of 240 the new start is 1260; with first 100 the
    // minimum holds it at 1000, so it never falls before the old start.
    const auto newStart =
        static_cast<std::uint32_t>(start + sounding->first - std::min(sounding->first, preRoll));
    // No margin is kept after the last sounding point: start 1000 and last 4000 give 5000.
    const auto newEnd = static_cast<std::uint32_t>(start + sounding->last);
    const bool isTrimmed = newStart != start || newEnd != end;
    if (isTrimmed)
    {
        // Through the setters, which move the loop and offsets along and say so.
        const std::vector<PropertyAssignment> assignments{{"StartAddress", std::to_string(newStart)},
                                                          {"EndAddress", std::to_string(newEnd)}};
        // The false refuses a value the row would have to alter, rather than storing it clamped.
        // The new start is set first and still lies at or before the old end, so the range does
        // not turn around between the two steps.
        const PropertyAssignment::Context context{row, false, session.GetTerminal().GetErrors()};
        if (pair)
        {
            PropertyAssignment::ApplyToPair(*pair, assignments, context);
        }
        else
        {
            PropertyAssignment::Apply(RowProperties::OfSample(), assignments, sample, context);
        }
        session.Commit(outputFolder);
    }
    // Neither difference can be negative, as the range only shrinks: 1000 to 9000 trimmed to 1260
    // to 5000 frees 260 + 4000 = 4260 points. With --pair this counts one side.
    const std::uint64_t freed = (newStart - start) + (end - newEnd);
    const Output output = session.GetOutput();
    if (output.IsJson())
    {
        output.PrintJson({{"StartAddress", newStart}, {"EndAddress", newEnd}, {"FreedPointCount", freed}});
    }
    else
    {
        output.PrintLine(isTrimmed
                             ? "StartAddress " + std::to_string(start) + " -> " + std::to_string(newStart) +
                                   ", EndAddress " + std::to_string(end) + " -> " + std::to_string(newEnd) +
                                   ": " + std::to_string(freed) + " points to free"
                             : std::string("no silence to trim; nothing was written"));
    }
    return ExitStatus::Success;
}

// Finds the crossing in the summed sides, then assigns it through the pair so that both records
// move. Nothing is assigned when the address lies outside the shared points or no crossing is
// found.
void DocumentCommands::MovePairToZeroCross(Document& document, Core::ViewModels::SampleViewModel& sample,
                                           AddressField field, bool isPrevious,
                                           const std::wstring& refusal) const
{
    // The search reaches as far as both sides hold data, as a single sample's reaches its own data.
    const Core::ViewModels::PairedSampleEdit pair = document.GetPair(sampleNumber);
    const auto [first, last] = pair.GetSharedExtent();
    const std::uint32_t at = sample.GetAddress(field);
    if (at < first || at > last)
    {
        throw CommandError::Failure(stdext::from_utf8(address) + L"Address " + std::to_wstring(at) +
                                    L" of sample " + std::to_wstring(sampleNumber) +
                                    L" lies outside the points both sides hold, " + std::to_wstring(first) +
                                    L" to " + std::to_wstring(last) + L": --pair searches only there");
    }
    const std::uint32_t found = pair.FindZeroCross(at, isPrevious);
    // The search answers with the address it started from when there is nowhere to move.
    if (found == at)
    {
        throw CommandError::Failure(refusal);
    }
    PropertyAssignment::ApplyToPair(
        pair, {{address + "Address", std::to_string(found)}},
        {L"sample " + std::to_wstring(sampleNumber), false, session.GetTerminal().GetErrors()});
}

ExitStatus DocumentCommands::ZeroCross()
{
    // The words are turned into values before the pair is opened, so this step needs no document.
    const AddressField field = ToAddressField(address);
    const bool isPrevious = direction == "previous";
    Document& document = session.Open(folder);
    auto& viewModel = document.GetViewModel();
    // The mode decides which waveform the row's commands search, so it is set before one runs.
    viewModel.SetSampleDataMode(isStored ? 1 : 0);
    // The single-sample commands act on the selected row.
    auto& sample = document.SelectSample(sampleNumber);
    const std::wstring refusal = stdext::from_utf8(address) + L"Address of sample " +
                                 std::to_wstring(sampleNumber) + L" cannot move " +
                                 (isPrevious ? L"back: it is at the start" : L"on: it is at the end");
    if (isPaired)
    {
        MovePairToZeroCross(document, sample, field, isPrevious, refusal);
    }
    else
    {
        Document::Execute(isPrevious ? sample.GetMoveAddressToPreviousZeroCrossPointCommand(field)
                                     : sample.GetMoveAddressToNextZeroCrossPointCommand(field),
                          refusal);
    }
    if (viewModel.IsModified())
    {
        session.Commit(outputFolder);
    }
    const std::string property = address + "Address";
    const Output output = session.GetOutput();
    if (output.IsJson())
    {
        // The address is read back from the row, so the output shows what it holds after the move.
        output.PrintJson({{property, sample.GetAddress(field)}});
    }
    else
    {
        output.PrintLine(property + " " + std::to_string(sample.GetAddress(field)));
    }
    return ExitStatus::Success;
}

} // namespace Velmora::Cli
