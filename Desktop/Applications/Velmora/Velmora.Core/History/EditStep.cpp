#include "History/EditStep.h"

#include <algorithm>
#include <utility>

namespace Velmora::Core::History
{

EditStep::EditStep(std::uint64_t id, stdext::tstring description,
                   DataModels::SampleImage::RecordState records, std::vector<DataRange> data,
                   StepSelection selection)
    : id(id), description(std::move(description)), records(std::move(records)), data(std::move(data)),
      selection(selection)
{
}

std::size_t EditStep::GetMemorySize() const
{
    std::size_t size = sizeof(EditStep) + description.capacity() * sizeof(wchar_t) +
                       records.metaImageBytes.capacity() + data.capacity() * sizeof(DataRange);
    for (const DataRange& range : data)
    {
        size += range.bytes.capacity();
    }
    return size;
}

StepSelection EditStep::Exchange(DataModels::SampleImage& image, std::uint8_t* dataCopy,
                                 const StepSelection& current)
{
    // The records first: only they can fail (memory), and then nothing has changed yet.
    DataModels::SampleImage::RecordState left = image.GetRecordState();
    image.SetRecordState(records);
    records = std::move(left);
    if (!data.empty())
    {
        std::uint8_t* const area = image.GetSampleData().data();
        for (DataRange& range : data)
        {
            std::swap_ranges(range.bytes.begin(), range.bytes.end(), area + range.address);
            if (dataCopy)
            {
                std::copy_n(area + range.address, range.bytes.size(), dataCopy + range.address);
            }
        }
    }
    return std::exchange(selection, current);
}

} // namespace Velmora::Core::History
