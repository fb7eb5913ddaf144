/*
 * Reports how well each sample's loop joins, for all samples or for one. ToJson computes a row
 * from the image, and the text table is filled from that same JSON row, so both output forms show
 * the same values. The seam is worked out anew for each row on every call.
 */
#include "SeamListing.h"

#include "DataModels/MainDataModel.h"
#include "Tools/LoopSeam.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Cli
{
namespace
{

using Core::DataModels::SampleImage;
using Json = Output::Json;

const SampleImage& ImageOf(Document& document)
{
    return document.GetViewModel().GetMainDataModel().GetSampleImage();
}

std::string SeamText(const Json& seam)
{
    // A null seam marks a sample for which none could be computed; it reads "none" in the table
    // and stays null in JSON.
    return seam.is_null() ? std::string("none") : Output::ToFixed(seam.get<double>(), 1) + " dB";
}

TextTable MakeTable()
{
    return TextTable({"Number", "Name", "LoopAddress", "EndAddress", "Seam"});
}

// Reads the row by the keys that ToJson writes, so a key renamed or retyped there must change here
// too.
void AddRow(TextTable& table, const Json& row)
{
    table.AddRow({std::to_string(row["SampleId"].get<int>()), row["Name"].get<std::string>(),
                  std::to_string(row["LoopAddress"].get<std::uint32_t>()),
                  std::to_string(row["EndAddress"].get<std::uint32_t>()), SeamText(row["LoopSeam"])});
}

} // namespace

Json SeamListing::ToJson(const SampleImage& image, int sampleId)
{
    // The number is used as a position from 0, and at() throws when it is past the last sample.
    const SampleImage::Sample& record = *image.GetSamples().at(static_cast<std::size_t>(sampleId));
    const auto seam = Core::Tools::LoopSeam::OfSample(image, sampleId);
    return {{"SampleId", sampleId},
            {"Name", Output::ToText(Core::ViewModels::TrimName(record.GetName()))},
            {"LoopAddress", record.GetLoopAddress()},
            {"EndAddress", record.GetEndAddress()},
            {"LoopSeam", seam ? Json(*seam) : Json()}};
}

void SeamListing::List(Document& document, const Output& output)
{
    const SampleImage& image = ImageOf(document);
    Json rows = Json::array();
    TextTable table = MakeTable();
    // Sample numbers run from 0 to one less than the size; an image with no samples gives an empty
    // array or a table without rows.
    for (int sampleId = 0; sampleId < static_cast<int>(image.GetSamples().size()); ++sampleId)
    {
        rows.push_back(ToJson(image, sampleId));
        AddRow(table, rows.back());
    }
    if (output.IsJson())
    {
        output.PrintJson({{"Samples", rows}});
        return;
    }
    output.PrintTable(table);
}

void SeamListing::Show(Document& document, const Output& output, int sampleNumber)
{
    // Refuses a sample that does not exist, as the other commands do.
    document.GetSample(sampleNumber);
    // Safe to index only after the check above, which gives the user a proper message instead of
    // the exception from at().
    const Json row = ToJson(ImageOf(document), sampleNumber);
    if (output.IsJson())
    {
        output.PrintJson(row);
        return;
    }
    TextTable table = MakeTable();
    AddRow(table, row);
    output.PrintTable(table);
}

} // namespace Velmora::Cli
