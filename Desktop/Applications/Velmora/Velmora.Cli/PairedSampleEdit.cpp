/*
 * Carries an edit of one sample over to its stereo partner and adds up the waveforms of both. The
 * constructor finds the partner and measures the distance between the two starts, which has to
 * happen before Apply moves either of them. Apply edits the named side first and derives the
 * partner's values from the result. DecodeSum reads both records afresh at each call.
 */
#include "PairedSampleEdit.h"

#include <algorithm>
#include <array>

#include "CommandError.h"
#include "DataModels/MainDataModel.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Tools/StereoPair.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Cli
{
namespace
{

using Core::DataModels::SampleImage;

// These follow with the distance added, those in SharedProperties unchanged; a property in neither
// list is not carried over. Each name must be a key of what RowProperties::ToJson returns, because
// Apply looks it up there without a check.
constexpr std::array<std::string_view, 11> AddressProperties{
    "StartAddress",   "LoopAddress",    "EndAddress",     "Offset1Address", "Offset2Address", "Offset3Address",
    "Offset4Address", "Offset5Address", "Offset6Address", "Offset7Address", "Offset8Address"};
constexpr std::array<std::string_view, 3> SharedProperties{"OneShot", "Pitch", "LoopTune"};

bool IsAmong(const auto& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

const SampleImage& ImageOf(Document& document)
{
    return document.GetViewModel().GetMainDataModel().GetSampleImage();
}

const SampleImage::Sample& RecordOf(const SampleImage& image, int number)
{
    return *image.GetSamples()[static_cast<std::size_t>(number)];
}

// The decoded points from the sample's start to its end; a damaged record's range is refused.
std::vector<float> Decode(const SampleImage& image, int number)
{
    const auto& record = RecordOf(image, number);
    const std::uint32_t start = record.GetStartAddress();
    const std::uint32_t end = record.GetEndAddress();
    // The end is inclusive, so it must lie below DataAreaSize itself. Refusing start > end also
    // keeps the unsigned subtraction below from wrapping; equal addresses are fine and give one
    // point.
    if (start > end || end >= SampleImage::DataAreaSize)
    {
        throw CommandError::Failure(L"sample " + std::to_wstring(number) +
                                    L": its start and end do not lie within the sample data");
    }
    // A start of 100 and an end of 103 make 4 points, which is why the range handed to the decoder
    // ends at end + 1.
    std::vector<float> values(end - start + 1);
    const auto data = image.GetSampleData().cbegin();
    image.DecodeSampleData(static_cast<std::int16_t>(record.GetFilterCoefficient1()),
                           static_cast<std::int16_t>(record.GetFilterCoefficient2()), data + start, data + end + 1,
                           values.begin());
    return values;
}

} // namespace

PairedSampleEdit::PairedSampleEdit(Document& document, int sampleNumber)
    : document(document), sampleNumber(sampleNumber), partner(-1), startDistance(0)
{
    // Called only for its refusal of a number that no row has; RecordOf indexes without a check.
    document.GetSample(sampleNumber);
    const SampleImage& image = ImageOf(document);
    const auto found = Core::Tools::StereoPair::FindSamplePartner(image, sampleNumber);
    if (!found)
    {
        throw CommandError::Failure(L"sample " + std::to_wstring(sampleNumber) + L" (" +
                                    Core::ViewModels::TrimName(RecordOf(image, sampleNumber).GetName()) +
                                    L") has no other side: --pair takes a NAME-L or NAME-R sample whose "
                                    L"partner is in the pair");
    }
    partner = *found;
    // Widened to a signed type before subtracting, since the partner may lie lower: starts of 1000
    // and 5000 give -4000.
    startDistance = static_cast<std::int64_t>(RecordOf(image, partner).GetStartAddress()) -
                    RecordOf(image, sampleNumber).GetStartAddress();
}

void PairedSampleEdit::Apply(const std::vector<PropertyAssignment>& assignments,
                             const PropertyAssignment::Context& context)
{
    const auto& properties = RowProperties::OfSample();
    auto& named = document.GetSample(sampleNumber);
    PropertyAssignment::Apply(properties, assignments, named, context);
    // Read back after the edit, so the partner follows the values the row really holds, not the
    // text that was typed.
    const Output::Json after = RowProperties::ToJson(properties, named);
    std::vector<PropertyAssignment> followed;
    for (const auto& assignment : assignments)
    {
        const std::string& name = assignment.GetName();
        if (IsAmong(AddressProperties, name))
        {
            // With a distance of -4000, an EndAddress that ended up as 6000 becomes "2000" for the
            // partner.
            followed.emplace_back(name, std::to_string(after[name].get<std::int64_t>() + startDistance));
        }
        else if (IsAmong(SharedProperties, name))
        {
            followed.emplace_back(name, after[name].is_boolean() ? (after[name].get<bool>() ? "true" : "false")
                                                                 : std::to_string(after[name].get<std::int64_t>()));
        }
    }
    // The partner gets a label of its own, so that messages tell the two sides apart, but shares
    // the clamp choice and the notes.
    PropertyAssignment::Apply(properties, followed, document.GetSample(partner),
                              {L"sample " + std::to_wstring(partner), context.isClampAccepted, context.notes});
}

std::vector<float> PairedSampleEdit::DecodeSum() const
{
    const SampleImage& image = ImageOf(document);
    std::vector<float> sum = Decode(image, sampleNumber);
    const std::vector<float> other = Decode(image, partner);
    // The transform below reads as many points from other as sum has, so a shorter partner would
    // be read past its end.
    if (other.size() != sum.size())
    {
        throw CommandError::Failure(L"samples " + std::to_wstring(sampleNumber) + L" and " +
                                    std::to_wstring(partner) +
                                    L" differ in length: --pair needs sides of one length");
    }
    // A plain sum without halving: 0.75 and 0.5 give 1.25.
    std::transform(sum.begin(), sum.end(), other.begin(), sum.begin(), std::plus<>());
    return sum;
}

} // namespace Velmora::Cli
