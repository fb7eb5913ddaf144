/*
 * Carries an edit of one sample over to its stereo partner and searches the sum of both sides for
 * zero crossings. Of finds the partner and fixes the distance between the two starts; every later
 * translation between the sides adds or subtracts that distance. SetField writes the named side
 * first, then the translated value to the partner. FindZeroCross takes the range both sides hold
 * from GetSharedExtent, has DecodeSum add the two sides over it, and turns the position found back
 * into an address of the named side.
 */
#include "ViewModels/PairedSampleEdit.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "DataModels/MainDataModel.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "Tools/DecodedSample.h"
#include "Tools/StereoPair.h"
#include "ViewModels/EditStepScope.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/StepDescription.h"

namespace Velmora::Core::ViewModels
{
namespace
{

using Field = PairedSampleEdit::Field;

// Fields copied to the partner unchanged. IsPaired and FindPairedField both read this list, so a
// field added here is carried over by SetField as well.
constexpr std::array<Field, 3> SharedFields{Field::OneShot, Field::Pitch, Field::LoopTune};

// Decides whether a value is moved by the start distance and clamped to the partner's data, or
// copied as it is.
bool IsAddress(Field field)
{
    return SampleViewModel::FindAddressField(field).has_value();
}

// The position after a crossing of zero before or after the position: the values cross zero between the
// one before and the one at it.
std::int64_t FindCrossing(const std::vector<float>& values, std::int64_t from, bool isPrevious)
{
    const auto last = static_cast<std::int64_t>(values.size()) - 1;
    const auto isCrossing = [&](std::int64_t point)
    {
        // A product of zero counts as a crossing, so a point of exact silence is accepted. The
        // product is taken in double because two very small floats could underflow to zero and
        // look like a crossing.
        return !(static_cast<double>(values[static_cast<std::size_t>(point - 1)]) *
                     values[static_cast<std::size_t>(point)] >
                 0.0);
    };
    // The search begins one step away, so repeated calls move on from a crossing already reached.
    // The bounds keep the point inside the values.
    std::int64_t point = isPrevious ? std::max<std::int64_t>(from - 1, 0) : std::min(from + 1, last);
    // For 0.5, 0.2, -0.1, -0.4 and a forward search from 0, point 1 has a positive product and is
    // passed, and point 2 is returned. Without a crossing the search ends at the last point, or at
    // 0 when going back. Point 0 is never tested, as it has no point before it.
    while (isPrevious ? (0 < point && !isCrossing(point)) : (point < last && !isCrossing(point)))
    {
        point += isPrevious ? -1 : 1;
    }
    return point;
}

} // namespace

std::optional<PairedSampleEdit> PairedSampleEdit::Of(MainWindowViewModel& viewModel, int sampleId)
{
    auto& samples = viewModel.GetSamples();
    // Checked before the id is used as an index; an id out of range gives no edit rather than an
    // error.
    if (sampleId < 0 || sampleId >= samples.GetCount())
    {
        return std::nullopt;
    }
    const auto found =
        Tools::StereoPair::FindSamplePartner(viewModel.GetMainDataModel().GetSampleImage(), sampleId);
    if (!found)
    {
        return std::nullopt;
    }
    // The edit keeps plain pointers to the view model and both rows, so it must not outlive them.
    return PairedSampleEdit(viewModel, *samples[sampleId], *samples[*found]);
}

// The distance is signed, since the partner may lie before the sample: starts of 1000 and 5000
// give 4000, the reverse -4000. It is not taken again after a SetField that moves a start, so
// later calls on the same edit still use the original distance.
PairedSampleEdit::PairedSampleEdit(MainWindowViewModel& viewModel, SampleViewModel& sample,
                                   SampleViewModel& partner)
    : viewModel(&viewModel), sample(&sample), partner(&partner),
      startDistance(static_cast<std::int64_t>(partner.GetStartAddress()) - sample.GetStartAddress())
{
}

bool PairedSampleEdit::IsPaired(Field field)
{
    return IsAddress(field) ||
           std::find(SharedFields.begin(), SharedFields.end(), field) != SharedFields.end();
}

std::optional<Field> PairedSampleEdit::FindPairedField(std::wstring_view propertyName)
{
    for (std::size_t position = 0; position < SampleViewModel::AddressFieldCount; ++position)
    {
        // The cast relies on the address fields being numbered from 0 without gaps up to
        // AddressFieldCount.
        const Field field =
            SampleViewModel::RecordFieldOf(static_cast<SampleViewModel::AddressField>(position));
        if (SampleViewModel::Record::FieldOf(field).name == propertyName)
        {
            return field;
        }
    }
    for (const Field field : SharedFields)
    {
        if (SampleViewModel::Record::FieldOf(field).name == propertyName)
        {
            return field;
        }
    }
    return std::nullopt;
}

std::int64_t PairedSampleEdit::MapToPartner(Field field, std::int64_t value) const
{
    return IsAddress(field) ? value + startDistance : value;
}

stdext::tstring PairedSampleEdit::SetField(Field field, std::int64_t value)
{
    // Opened before the first write and held to the end of the method, so that the writes to both
    // sides fall within the same step.
    const EditStepScope step(
        *viewModel, StepDescription::ForSetting(SampleViewModel::Record::FieldOf(field).name, *sample) +
                        L" and " + StepDescription::Of(*partner));
    sample->SetField(field, value);
    if (!IsPaired(field))
    {
        return {};
    }
    // Reads the field back instead of using the argument, so the partner follows what the named
    // side really stored.
    const std::int64_t mapped = MapToPartner(field, sample->GetField(field));
    // A side shorter than the other keeps what it can: its own data's ends.
    partner->SetField(field, IsAddress(field)
                                 ? std::clamp<std::int64_t>(mapped, partner->GetActualStartAddress(),
                                                            partner->GetActualEndAddress())
                                 : mapped);
    // Read back to learn whether the partner took the value. With a distance of 4000, address 1600
    // maps to 5600; if the partner's data ends at 5500, that is stored and the returned text gives
    // both numbers.
    const std::int64_t stored = partner->GetField(field);
    if (stored == mapped)
    {
        return {};
    }
    return StepDescription::FieldName(SampleViewModel::Record::FieldOf(field).name) + L" of " +
           StepDescription::Of(*partner) + L" set to " + std::to_wstring(stored) + L", not " +
           std::to_wstring(mapped) + L": it stays inside that side's sound";
}

std::pair<std::uint32_t, std::uint32_t> PairedSampleEdit::GetSharedExtent() const
{
    // The partner's ends are moved back by the distance to compare them as addresses of the named
    // side. With data at 1000 to 1499 and 5000 to 5399 and a distance of 4000, the partner covers
    // 1000 to 1399, which is also the shared extent.
    const std::int64_t first = std::max<std::int64_t>(sample->GetActualStartAddress(),
                                                      partner->GetActualStartAddress() - startDistance);
    const std::int64_t last =
        std::min<std::int64_t>(sample->GetActualEndAddress(), partner->GetActualEndAddress() - startDistance);
    if (first > last)
    {
        throw Tarvenel::ComponentModel::PresentationException(
            L"samples " + std::to_wstring(sample->GetNumber()) + L" and " +
            std::to_wstring(partner->GetNumber()) +
            L" share no points at the same distance from their starts");
    }
    return {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last)};
}

std::vector<float> PairedSampleEdit::DecodeSum(std::uint32_t first, std::uint32_t last) const
{
    const std::int64_t partnerFirst = first + startDistance;
    const std::int64_t partnerLast = last + startDistance;
    // Both ranges are checked before anything is decoded. The partner's addresses are still 64-bit
    // here, so a negative one is caught before the casts below narrow it.
    if (first > last || first < sample->GetActualStartAddress() || last > sample->GetActualEndAddress() ||
        partnerFirst < partner->GetActualStartAddress() || partnerLast > partner->GetActualEndAddress())
    {
        throw Tarvenel::ComponentModel::PresentationException(
            L"addresses " + std::to_wstring(first) + L" to " + std::to_wstring(last) + L" of sample " +
            std::to_wstring(sample->GetNumber()) + L" do not lie within the data of both sides");
    }
    const DataModels::SampleImage& image = viewModel->GetMainDataModel().GetSampleImage();
    std::vector<float> sum = Tools::DecodedSample::Decode(image, sample->GetNumber(), first, last);
    const std::vector<float> other =
        Tools::DecodedSample::Decode(image, partner->GetNumber(), static_cast<std::uint32_t>(partnerFirst),
                                     static_cast<std::uint32_t>(partnerLast));
    // Reads as many values from the partner as the named side has; both ranges span the same
    // number of addresses. The sum is not halved, so it can exceed the level of either side.
    std::transform(sum.begin(), sum.end(), other.begin(), sum.begin(), std::plus<>());
    return sum;
}

std::uint32_t PairedSampleEdit::FindZeroCross(std::uint32_t address, bool isPrevious) const
{
    const auto [first, last] = GetSharedExtent();
    // Must come before the subtraction below, where an address under first would wrap round to a
    // huge position.
    if (address < first || address > last)
    {
        throw Tarvenel::ComponentModel::PresentationException(
            L"address " + std::to_wstring(address) + L" of sample " + std::to_wstring(sample->GetNumber()) +
            L" lies outside the points both sides hold, " + std::to_wstring(first) + L" to " +
            std::to_wstring(last));
    }
    const std::vector<float> sum = DecodeSum(first, last);
    // Positions in the sum count from first: with first at 1000, address 1010 is position 10, and
    // a crossing at position 14 comes back as 1014.
    return static_cast<std::uint32_t>(first + FindCrossing(sum, address - first, isPrevious));
}

} // namespace Velmora::Core::ViewModels
