/*
 * Prints what the records hold, as text tables or as JSON. Three commands share one set of fields,
 * filled by the parser before Info, List or Show runs. Those read through session.OpenRecords,
 * while --seams turns off to session.Open and SeamListing. JSON rows are built from the property
 * lists of RowProperties; the tables of info and list choose their columns here, and show walks
 * the property list for both forms.
 */
#include "ListingCommands.h"

#include <algorithm>

#include "CommandError.h"
#include "PairRecords.h"
#include "RowProperties.h"
#include "RowTarget.h"
#include "SeamListing.h"

namespace Velmora::Cli
{
namespace
{

using Core::DataModels::SampleImage;
using Json = Output::Json;
using HeaderField = SampleImage::MetaImageHeader::Field;
using MultisampleField = SampleImage::Multisample::Field;
using IndexField = SampleImage::Index::Field;
using SampleField = SampleImage::Sample::Field;

// Seconds of sample memory at the instrument's 48 kHz, one byte per point.
constexpr double PointsPerSecond = 48000.0;

// One byte is one point, so 96000 bytes are 96000 / 48000 = 2 seconds, written with three
// decimals.
std::string Seconds(double bytes)
{
    return Output::ToFixed(bytes / PointsPerSecond, 3);
}

std::string Number(long long value)
{
    return std::to_string(value);
}

// "C3..C4": the keys a zone plays, from the key above the previous zone's top key.
std::string KeyRange(int firstKey, int topKey)
{
    // Happens when a zone's top key is not above those before it: after a top key of 60 the next
    // zone starts at 61, and a top key of 60 again leaves it no key.
    if (firstKey > topKey)
    {
        return "none";
    }
    const std::string top = PropertyValue::FormatKey(topKey);
    return firstKey == topKey ? top : PropertyValue::FormatKey(firstKey) + " to " + top;
}

// Row is deduced from the property list alone, so rows can be any range whose elements suit it.
// Starting from Json::array() makes an empty range print as an empty list and not as null.
template <class Row> Json RowsToJson(const std::vector<RowProperty<Row>>& properties, const auto& rows)
{
    Json list = Json::array();
    for (const auto& row : rows)
    {
        list.push_back(RowProperties::ToJson(properties, row));
    }
    return list;
}

// Both forms use the same property list, so a property added there shows up in each. Only the text
// form turns keys into key names here.
template <class Row>
void PrintProperties(const Output& output, const std::vector<RowProperty<Row>>& properties, const Row& row)
{
    if (output.IsJson())
    {
        output.PrintJson(RowProperties::ToJson(properties, row));
        return;
    }
    TextTable table({"Property", "Value"});
    for (const auto& property : properties)
    {
        const Json value = property.get(row);
        // A property of kind Key has to yield a number, because get<int>() throws on a text value.
        table.AddRow({property.name, property.kind == PropertyKind::Key
                                         ? PropertyValue::FormatKey(value.get<int>())
                                         : Output::ToText(value)});
    }
    output.PrintTable(table);
}

} // namespace

// The folder, what and isSeams are each bound by more than one command, so the object holds the
// input of a single command at a time. The callbacks capture this, which ties the object's
// lifetime to the parser's run.
ListingCommands::ListingCommands(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    CLI::App* info =
        registrar.Add("info", "Header identifiers, record counts and the sample memory used and free",
                      [this] { return Info(); });
    registrar.AddFolder(info, folder);
    registrar.AddJson(info);

    CLI::App* list = registrar.Add("list", "One row per sample, multisample, or zone of multisample M",
                                   [this] { return List(); });
    registrar.AddFolder(list, folder);
    list->add_option("WHAT", what, "samples, multisamples or indices")
        ->required()
        ->check(CLI::IsMember({"samples", "multisamples", "indices"}));
    // Left out, M keeps the field's initial -1, by which List tells that it is missing.
    list->add_option("M", multisampleNumber, "The multisample whose zones to list (with indices)");
    list->add_flag("--seams", isSeams, "With samples: each loop's seam in dB (reads the sample data)");
    registrar.AddJson(list);

    CLI::App* show =
        registrar.Add("show", "Every property of one row: header, sample N, multisample N or index M K",
                      [this] { return Show(); });
    registrar.AddFolder(show, folder);
    show->add_option("WHAT", what, "header, sample, multisample or index")
        ->required()
        ->check(CLI::IsMember(RowTarget::GetWords(true)));
    // Kept as text because how many numbers belong here depends on WHAT; RowTarget::Take sorts
    // them out in Show.
    show->add_option("NUMBERS", arguments, "N, or M K for an index");
    show->add_flag("--seams", isSeams, "With sample N: its loop's seam in dB (reads the sample data)");
    registrar.AddJson(show);
}

ExitStatus ListingCommands::Info()
{
    const PairRecords& records = session.OpenRecords(folder);
    const PairRecords::HeaderRow header = records.GetHeader();
    const auto used = static_cast<long long>(records.GetImage().GetActualSampleDataSize());
    // Both sizes are signed before the subtraction, so more data than the area holds would give a
    // negative number instead of wrapping round to a huge one.
    const auto free = static_cast<long long>(SampleImage::DataAreaSize) - used;
    const Output output = session.GetOutput();
    if (output.IsJson())
    {
        // Starts from the header's own properties and adds the computed sizes. AddressLimit goes
        // into the JSON only, not into the table below.
        Json info = RowProperties::ToJson(RowProperties::OfHeader<PairRecords::HeaderRow>(), header);
        info["ActualSampleDataSize"] = used;
        info["FreeSampleDataSize"] = free;
        info["AddressLimit"] = SampleImage::AddressLimit;
        output.PrintJson(info);
        return ExitStatus::Success;
    }
    TextTable table({"Field", "Value"});
    table.AddRow({"MakerId", Output::ToText(header.GetIdentifier(HeaderField::MakerId))});
    table.AddRow({"FormatId", Output::ToText(header.GetIdentifier(HeaderField::FormatId))});
    table.AddRow({"Multisamples", Number(header.GetField(HeaderField::MultisampleCount))});
    table.AddRow({"Indices", Number(header.GetField(HeaderField::IndexCount))});
    table.AddRow({"Samples", Number(header.GetField(HeaderField::SampleCount))});
    table.AddRow({"Used", Number(used) + " bytes, " + Seconds(static_cast<double>(used)) + " s at 48 kHz"});
    table.AddRow({"Free", Number(free) + " bytes, " + Seconds(static_cast<double>(free)) + " s at 48 kHz"});
    output.PrintTable(table);
    return ExitStatus::Success;
}

ExitStatus ListingCommands::List()
{
    // True when exactly one side holds: "list indices" without M and "list samples 3" are both
    // refused, while "list indices 3" and "list samples" pass.
    if ((what == "indices") != (multisampleNumber >= 0))
    {
        throw CommandError::Usage(what == "indices" ? L"list indices needs the multisample M"
                                                    : L"only list indices takes a multisample M");
    }
    // Branches off before the records are opened, since the seams need the whole document.
    if (isSeams)
    {
        return ListSeams();
    }
    const PairRecords& records = session.OpenRecords(folder);
    const Output output = session.GetOutput();
    if (what == "samples")
    {
        ListSamples(records, output);
    }
    else if (what == "multisamples")
    {
        ListMultisamples(records, output);
    }
    else
    {
        // The IsMember check on WHAT leaves only indices here.
        ListIndices(records, output);
    }
    return ExitStatus::Success;
}

void ListingCommands::ListSamples(const PairRecords& records, const Output& output) const
{
    const auto rows = records.GetSamples();
    if (output.IsJson())
    {
        // The rows are wrapped in an object under their kind's name, so the JSON's top level is an
        // object in each of the listings.
        output.PrintJson({{"Samples", RowsToJson(RowProperties::OfSample<PairRecords::SampleRow>(), rows)}});
        return;
    }
    TextTable table({"Number", "Name", "Pitch", "Rate", "StartAddress", "LoopAddress", "EndAddress",
                     "OneShot", "Reverse"});
    for (const auto& row : rows)
    {
        const SampleImage::Sample& sample = row.GetRecord();
        // The rate is computed from the pitch. Adding 0.5 before the cast, which cuts off
        // decimals, rounds to the nearest whole number: 44099.6 becomes 44100.
        const double rate = SampleImage::ConvertPitchToSamplingRate(sample.GetPitch());
        table.AddRow({Number(row.GetNumber()), Output::ToText(row.GetName()), Number(sample.GetPitch()),
                      Number(static_cast<long long>(rate + 0.5)), Number(sample.GetStartAddress()),
                      Number(sample.GetLoopAddress()), Number(sample.GetEndAddress()),
                      sample.GetOneShot() ? "true" : "false", sample.GetReverse() ? "true" : "false"});
    }
    output.PrintTable(table);
}

void ListingCommands::ListMultisamples(const PairRecords& records, const Output& output) const
{
    const auto rows = records.GetMultisamples();
    if (output.IsJson())
    {
        output.PrintJson({{"Multisamples",
                           RowsToJson(RowProperties::OfMultisample<PairRecords::MultisampleRow>(), rows)}});
        return;
    }
    TextTable table({"Number", "Name", "StartIndex", "IndexCount", "OffsetCount"});
    for (const auto& row : rows)
    {
        const SampleImage::Multisample& multisample = row.GetRecord();
        table.AddRow({Number(row.GetNumber()), Output::ToText(row.GetName()),
                      Number(multisample.GetStartIndex()), Number(multisample.GetIndexCount()),
                      Number(multisample.GetOffsetCount())});
    }
    output.PrintTable(table);
}

// A zone's record gives its top key; the lowest key follows from the zones before it. The rows
// therefore have to be walked in their order within the multisample.
void ListingCommands::ListIndices(const PairRecords& records, const Output& output) const
{
    const auto rows = records.GetIndices(multisampleNumber);
    if (output.IsJson())
    {
        output.PrintJson({{"Indices", RowsToJson(RowProperties::OfIndex<PairRecords::IndexRow>(), rows)}});
        return;
    }
    TextTable table({"Number", "SampleId", "SampleName", "Keys", "OriginalKey", "Pitch", "Level"});
    // The first zone reaches down to key 0.
    int firstKey = 0;
    for (const auto& row : rows)
    {
        const SampleImage::Index& index = row.GetRecord();
        table.AddRow({Number(row.GetNumber()), Number(index.GetSampleId()),
                      Output::ToText(row.GetSampleName()), KeyRange(firstKey, index.GetTopKey()),
                      PropertyValue::FormatKey(index.GetOriginalKey()), Number(index.GetPitch()),
                      Number(index.GetLevel())});
        // The maximum keeps the start from moving back when a top key is lower than an earlier
        // one. Top keys 60, 50 and 72 give the ranges 0 to 60, none, and 61 to 72.
        firstKey = std::max(firstKey, index.GetTopKey() + 1);
    }
    output.PrintTable(table);
}

ExitStatus ListingCommands::Show()
{
    // A copy, because Take removes the numbers it uses and arguments should stay as parsed. What
    // is left over is refused: "show sample 3 4" leaves one number too many.
    std::vector<std::string> numbers = arguments;
    const RowTarget target = RowTarget::Take(what, numbers);
    if (!numbers.empty())
    {
        throw CommandError::Usage(L"too many numbers after " + stdext::from_utf8(what));
    }
    if (isSeams)
    {
        return ShowSeam(target);
    }
    const PairRecords& records = session.OpenRecords(folder);
    const Output output = session.GetOutput();
    // Each case pairs a property list with a record of the same row type. PrintProperties deduces
    // Row from both, so a mismatched pair does not compile.
    switch (target.kind)
    {
    case RowTarget::Kind::Header:
        PrintProperties(output, RowProperties::OfHeader<PairRecords::HeaderRow>(), records.GetHeader());
        break;
    case RowTarget::Kind::Multisample:
        PrintProperties(output, RowProperties::OfMultisample<PairRecords::MultisampleRow>(),
                        records.GetMultisample(target.number));
        break;
    case RowTarget::Kind::Index:
        PrintProperties(output, RowProperties::OfIndex<PairRecords::IndexRow>(),
                        records.GetIndex(target.number, target.indexNumber));
        break;
    case RowTarget::Kind::Sample:
        PrintProperties(output, RowProperties::OfSample<PairRecords::SampleRow>(),
                        records.GetSample(target.number));
        break;
    }
    return ExitStatus::Success;
}

// The seams decode the sample data, which the plain listings do not read.
ExitStatus ListingCommands::ListSeams()
{
    // The parser accepts --seams with any WHAT, so the combination is checked here, before the
    // document is opened.
    if (what != "samples")
    {
        throw CommandError::Usage(L"--seams lists samples only");
    }
    SeamListing::List(session.Open(folder), session.GetOutput());
    return ExitStatus::Success;
}

ExitStatus ListingCommands::ShowSeam(const RowTarget& target)
{
    // The target's kind is known only after Take has read the words, so this check cannot be left
    // to the parser.
    if (target.kind != RowTarget::Kind::Sample)
    {
        throw CommandError::Usage(L"--seams shows a sample only");
    }
    SeamListing::Show(session.Open(folder), session.GetOutput(), target.number);
    return ExitStatus::Success;
}

} // namespace Velmora::Cli
