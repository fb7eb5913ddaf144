#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "DataModels/SampleImage.h"
#include "History/StepSelection.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::History
{

// One undoable edit. It holds the side of the edit that the image is not at: made, the records and data the
// edit replaced; once undone, those it brought. Applying it exchanges that side with the image's, so undo
// and redo are the same operation and a step never holds more than one copy of what it changed: the records
// whole (a few MB on a full image) and of the sample data only the stretches that changed.
class EditStep
{
public:
    // Sample data at an address, as the other side of the step holds it.
    struct DataRange
    {
        std::size_t address;
        std::vector<std::uint8_t> bytes;
    };

    EditStep(std::uint64_t id, stdext::tstring description, DataModels::SampleImage::RecordState records,
             std::vector<DataRange> data, StepSelection selection);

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
    std::uint64_t id;
    stdext::tstring description;
    DataModels::SampleImage::RecordState records;
    std::vector<DataRange> data;
    StepSelection selection;
};

} // namespace Velmora::Core::History
