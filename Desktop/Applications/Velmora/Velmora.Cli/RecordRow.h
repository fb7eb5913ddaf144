#pragma once

#include <concepts>
#include <cstdint>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"
#include "ViewModels/FilterCoefficientScale.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Cli
{

// One record as its row view model presents it, under the same names and with the same values
// (RowProperties), made on the spot from the image for a command that only reads: the header, a multisample,
// an index (a zone of a multisample) or a sample. A sample carries the extent its row would hold.
template <class RecordType> class RecordRow
{
public:
    using Image = Core::DataModels::SampleImage;
    using Record = RecordType;
    using Field = typename Record::Field;

    static constexpr bool IsHeader = std::same_as<Record, Image::MetaImageHeader>;
    static constexpr bool IsIndex = std::same_as<Record, Image::Index>;
    static constexpr bool IsSample = std::same_as<Record, Image::Sample>;

    struct Extent
    {
        std::uint32_t start = 0;
        std::uint32_t end = 0;
    };

    RecordRow(const Image& image, const Record& record, int number = 0, Extent extent = {})
        : image(image), record(record), number(number), extent(extent)
    {
    }

    // The position in its list: a zone's within its multisample.
    int GetNumber() const requires(!IsHeader) { return number; }
    const Record& GetRecord() const { return record; }
    std::int64_t GetField(Field field) const { return record.Get(field); }

    stdext::tstring GetIdentifier(Field field) const requires IsHeader
    {
        return Core::ViewModels::MetaImageHeaderViewModel::ToIdentifierText(
            static_cast<std::uint32_t>(GetField(field)));
    }
    stdext::tstring GetName() const requires(!IsHeader && !IsIndex)
    {
        return Core::ViewModels::TrimName(record.GetName());
    }
    double GetCoefficient(Field field) const requires IsSample
    {
        return Core::ViewModels::ToFilterCoefficient(static_cast<int>(GetField(field)));
    }
    std::uint32_t GetActualStartAddress() const requires IsSample { return extent.start; }
    std::uint32_t GetActualEndAddress() const requires IsSample { return extent.end; }
    // The name of the sample that SampleId plays, the main window's "No Sample" for -1; empty for an id that
    // no sample has.
    stdext::tstring GetSampleName() const requires IsIndex
    {
        const int sampleId = record.GetSampleId();
        if (sampleId == -1)
        {
            return stdext::tstring(Core::ViewModels::MainWindowViewModel::NoSampleName);
        }
        const auto& samples = image.GetSamples();
        return sampleId < 0 || sampleId >= static_cast<int>(samples.size())
                   ? stdext::tstring()
                   : Core::ViewModels::TrimName(samples[static_cast<std::size_t>(sampleId)]->GetName());
    }

private:
    const Image& image;
    const Record& record;
    int number;
    Extent extent;
};

} // namespace Velmora::Cli
