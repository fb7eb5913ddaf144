#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "Orbilex/Core/tstring.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Core::ViewModels
{

class MainWindowViewModel;

// An edit of one side of a NAME-L and NAME-R pair carried over to the other side, so that the two halves of
// a stereo sound keep playing together: addresses at the same distance from that side's start, the loop
// switch (OneShot) and the tune (Pitch, LoopTune) as they are. Other fields stay the named side's.
//
// The distance between the starts is taken when the edit is made, before anything changes.
class PairedSampleEdit
{
public:
    using Field = SampleViewModel::Field;

    // The edit of the sample with its other side; none when it is not one side of a pair in the image.
    static std::optional<PairedSampleEdit> Of(MainWindowViewModel& viewModel, int sampleId);
    // The fields an edit carries over; none for the others.
    static bool IsPaired(Field field);
    static std::optional<Field> FindPairedField(std::wstring_view propertyName);

    SampleViewModel& GetSample() const { return *sample; }
    SampleViewModel& GetPartner() const { return *partner; }
    // What the other side takes for a value of the named side: an address moved by the distance between the
    // starts, anything else as it is.
    std::int64_t MapToPartner(Field field, std::int64_t value) const;
    // Sets the field of the named side and, for a paired field, what the named side then holds on the other
    // side, an address kept inside the other side's data; one step of Undo for both. Returns what the other
    // side stored otherwise than the distance says ("Loop of Pad-R set to 19, not 22: ..."), or nothing.
    stdext::tstring SetField(Field field, std::int64_t value);

    // The named side's addresses, first and last, whose points both sides hold: its data and the other
    // side's, moved by the distance between the starts.
    std::pair<std::uint32_t, std::uint32_t> GetSharedExtent() const;
    // Both sides' decoded points added: the named side's from first to last, the other side's at the same
    // distance from its start; the sound the pair makes. Refuses a range outside either side's data.
    std::vector<float> DecodeSum(std::uint32_t first, std::uint32_t last) const;

    // The named side's address of the nearest point before or after the address where the pair's sum
    // crosses zero (between the point before and the point itself), within the shared extent; the address
    // itself when there is none. Refuses an address outside the shared extent.
    std::uint32_t FindZeroCross(std::uint32_t address, bool isPrevious) const;

private:
    PairedSampleEdit(MainWindowViewModel& viewModel, SampleViewModel& sample, SampleViewModel& partner);

    MainWindowViewModel* viewModel;
    SampleViewModel* sample;
    SampleViewModel* partner;
    // The other side's start less the named side's.
    std::int64_t startDistance;
};

} // namespace Velmora::Core::ViewModels
