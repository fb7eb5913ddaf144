#include "ListingCommands.h"

#include <algorithm>

#include "CommandError.h"
#include "RowProperties.h"
#include "RowTarget.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Cli
{
namespace
{

using Core::DataModels::SampleImage;
using Json = Output::Json;

// Seconds of sample memory at the instrument's 48 kHz, one byte per point.
constexpr double PointsPerSecond = 48000.0;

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
    if (firstKey > topKey)
    {
        return "none";
    }
    const std::string top = PropertyValue::FormatKey(topKey);
    return firstKey == topKey ? top : PropertyValue::FormatKey(firstKey) + " to " + top;
}

template <class Row> Json RowsToJson(const std::vector<RowProperty<Row>>& properties, const auto& rows)
{
    Json list = Json::array();
    for (const auto& row : rows)
    {
        list.push_back(RowProperties::ToJson(properties, *row));
    }
    return list;
}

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
        table.AddRow({property.name, property.kind == PropertyKind::Key
                                         ? PropertyValue::FormatKey(value.get<int>())
                                         : Output::ToText(value)});
    }
    output.PrintTable(table);
}

} // namespace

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
    list->add_option("M", multisampleNumber, "The multisample whose zones to list (with indices)");
    registrar.AddJson(list);

    CLI::App* show =
        registrar.Add("show", "Every property of one row: header, sample N, multisample N or index M K",
                      [this] { return Show(); });
    registrar.AddFolder(show, folder);
    show->add_option("WHAT", what, "header, sample, multisample or index")
        ->required()
        ->check(CLI::IsMember(RowTarget::GetWords(true)));
    show->add_option("NUMBERS", arguments, "N, or M K for an index");
    registrar.AddJson(show);
}

ExitStatus ListingCommands::Info()
{
    Document& document = session.Open(folder);
    auto& viewModel = document.GetViewModel();
    auto& header = viewModel.GetMetaImageHeader();
    const auto used = static_cast<long long>(viewModel.GetActualSampleDataSize());
    const auto free = static_cast<long long>(SampleImage::DataAreaSize) - used;
    const Output output = session.GetOutput();
    if (output.IsJson())
    {
        Json info = RowProperties::ToJson(RowProperties::OfHeader(), header);
        info["ActualSampleDataSize"] = used;
        info["FreeSampleDataSize"] = free;
        info["AddressLimit"] = viewModel.GetAddressLimit();
        output.PrintJson(info);
        return ExitStatus::Success;
    }
    TextTable table({"Field", "Value"});
    table.AddRow({"MakerId", Output::ToText(header.GetMakerId())});
    table.AddRow({"FormatId", Output::ToText(header.GetFormatId())});
    table.AddRow({"Multisamples", Number(header.GetMultisampleCount())});
    table.AddRow({"Indices", Number(header.GetIndexCount())});
    table.AddRow({"Samples", Number(header.GetSampleCount())});
    table.AddRow({"Used", Number(used) + " bytes, " + Seconds(static_cast<double>(used)) + " s at 48 kHz"});
    table.AddRow({"Free", Number(free) + " bytes, " + Seconds(static_cast<double>(free)) + " s at 48 kHz"});
    output.PrintTable(table);
    return ExitStatus::Success;
}

ExitStatus ListingCommands::List()
{
    if ((what == "indices") != (multisampleNumber >= 0))
    {
        throw CommandError::Usage(what == "indices" ? L"list indices needs the multisample M"
                                                    : L"only list indices takes a multisample M");
    }
    Document& document = session.Open(folder);
    const Output output = session.GetOutput();
    if (what == "samples")
    {
        ListSamples(document, output);
    }
    else if (what == "multisamples")
    {
        ListMultisamples(document, output);
    }
    else
    {
        ListIndices(document, output);
    }
    return ExitStatus::Success;
}

void ListingCommands::ListSamples(Document& document, const Output& output) const
{
    const auto& rows = document.GetViewModel().GetSamples();
    if (output.IsJson())
    {
        output.PrintJson({{"Samples", RowsToJson(RowProperties::OfSample(), rows)}});
        return;
    }
    TextTable table({"Number", "Name", "Pitch", "Rate", "StartAddress", "LoopAddress", "EndAddress",
                     "OneShot", "Reverse"});
    for (const auto& row : rows)
    {
        const double rate = SampleImage::ConvertPitchToSamplingRate(row->GetPitch());
        table.AddRow({Number(row->GetNumber()), Output::ToText(row->GetName()), Number(row->GetPitch()),
                      Number(static_cast<long long>(rate + 0.5)), Number(row->GetStartAddress()),
                      Number(row->GetLoopAddress()), Number(row->GetEndAddress()),
                      row->GetOneShot() ? "true" : "false", row->GetReverse() ? "true" : "false"});
    }
    output.PrintTable(table);
}

void ListingCommands::ListMultisamples(Document& document, const Output& output) const
{
    const auto& rows = document.GetViewModel().GetMultisamples();
    if (output.IsJson())
    {
        output.PrintJson({{"Multisamples", RowsToJson(RowProperties::OfMultisample(), rows)}});
        return;
    }
    TextTable table({"Number", "Name", "StartIndex", "IndexCount", "OffsetCount"});
    for (const auto& row : rows)
    {
        table.AddRow({Number(row->GetNumber()), Output::ToText(row->GetName()), Number(row->GetStartIndex()),
                      Number(row->GetIndexCount()), Number(row->GetOffsetCount())});
    }
    output.PrintTable(table);
}

void ListingCommands::ListIndices(Document& document, const Output& output) const
{
    const auto& rows = document.GetMultisample(multisampleNumber).GetIndices();
    if (output.IsJson())
    {
        output.PrintJson({{"Indices", RowsToJson(RowProperties::OfIndex(), rows)}});
        return;
    }
    TextTable table({"Number", "SampleId", "SampleName", "Keys", "OriginalKey", "Pitch", "Level"});
    int firstKey = 0;
    for (const auto& row : rows)
    {
        table.AddRow({Number(row->GetNumber()), Number(row->GetSampleId()),
                      Output::ToText(row->GetSampleName()), KeyRange(firstKey, row->GetTopKey()),
                      PropertyValue::FormatKey(row->GetOriginalKey()), Number(row->GetPitch()),
                      Number(row->GetLevel())});
        firstKey = std::max(firstKey, row->GetTopKey() + 1);
    }
    output.PrintTable(table);
}

ExitStatus ListingCommands::Show()
{
    std::vector<std::string> numbers = arguments;
    const RowTarget target = RowTarget::Take(what, numbers);
    if (!numbers.empty())
    {
        throw CommandError::Usage(L"too many numbers after " + stdext::from_utf8(what));
    }
    Document& document = session.Open(folder);
    const Output output = session.GetOutput();
    switch (target.kind)
    {
    case RowTarget::Kind::Header:
        PrintProperties(output, RowProperties::OfHeader(), document.GetViewModel().GetMetaImageHeader());
        break;
    case RowTarget::Kind::Multisample:
        PrintProperties(output, RowProperties::OfMultisample(), document.GetMultisample(target.number));
        break;
    case RowTarget::Kind::Index:
        PrintProperties(output, RowProperties::OfIndex(),
                        document.SelectIndex(target.number, target.indexNumber));
        break;
    case RowTarget::Kind::Sample:
        PrintProperties(output, RowProperties::OfSample(), document.GetSample(target.number));
        break;
    }
    return ExitStatus::Success;
}

} // namespace Velmora::Cli
