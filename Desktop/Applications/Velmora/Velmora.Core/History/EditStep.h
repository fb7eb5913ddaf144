#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "DataModels/SampleImage.h"
#include "History/StepSelection.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::History
{

// One undoable edit. It holds the side of the edit that the image is not at: made, the records and data the
// edit replaced; once undone, those it brought. Applying it exchanges that side with the image's, so undo
// and redo are the same operation and a step never holds more than one copy of what it changed: the records
// whole when the edit changed the lengths of the lists (a few MB at most on a full image), otherwise, like the
// sample data, only the stretches that changed.
class EditStep
{
public:
    // Sample data at an address, as the other side of the step holds it.
    struct DataRange
    {
        std::size_t address;
        std::vector<std::uint8_t> bytes;
    };

    // before and after are the image's records on either side of the edit; data holds the sample data of
    // the side before.
    EditStep(std::uint64_t id, stdext::tstring description, DataModels::SampleImage::RecordState before,
             const DataModels::SampleImage::RecordState& after, std::vector<DataRange> data,
             StepSelection selection);

    // The stretches in which two equally long areas differ, with the bytes of before.
    static std::vector<DataRange> FindChanges(std::span<const std::uint8_t> before,
                                              std::span<const std::uint8_t> after);

    // Tells the position after the step from every other (EditHistory's saved position).
    std::uint64_t GetId() const { return id; }
    const stdext::tstring& GetDescription() const { return description; }
    // What the step holds in memory, in bytes.
    std::size_t GetMemorySize() const;

    // Puts the image at the other side of the step and keeps the side it leaves; the copy of the sample data
    // (SampleImage::SampleDataSize bytes, or none) takes the same bytes. Returns the selection of the side reached and
    // keeps current in its place.
    StepSelection Exchange(DataModels::SampleImage& image, std::uint8_t* dataCopy, const StepSelection& current);

private:
    void ExchangeRecords(DataModels::SampleImage& image);

    std::uint64_t id;
    stdext::tstring description;
    // Whole when the list lengths differ between the sides; otherwise its bytes are empty and recordChanges
    // holds the stretches of "META.IMG" that differ.
    DataModels::SampleImage::RecordState records;
    std::vector<DataRange> recordChanges;
    std::vector<DataRange> data;
    StepSelection selection;
};

} // namespace Velmora::Core::History
