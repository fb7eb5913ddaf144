/*
 * Tests an image from the whole to the parts: its own structure query, then the size of its data,
 * then the addresses of each sample. The first rule that fails ends the run through FuzzCheck.
 */
#include "ImageInvariants.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Fuzz
{
namespace
{

using Core::DataModels::SampleImage;

using Sample = SampleImage::Sample;

// Every address that moves with the start lies between the start and the end.
void RequireAddressesInOrder(const Sample& sample)
{
    const std::int64_t start = sample.GetStartAddress();
    const std::int64_t end = sample.GetEndAddress();
    // The place in Fields doubles as the Field value, so the table and the enumeration must keep
    // the same order. A sample whose end lies before its start fails at its first moving field.
    for (std::size_t position = 0; position < Sample::Fields.size(); ++position)
    {
        if (Sample::Fields[position].movesWithStart)
        {
            const std::int64_t address = sample.Get(static_cast<Sample::Field>(position));
            FuzzCheck(start <= address && address <= end, "a loop or offset address lies outside its sample");
        }
    }
}

} // namespace

void RequireImageInvariants(const SampleImage& image)
{
    const stdext::tstring fault = image.CheckStructure();
    // The query returns its finding as text, and empty text means none.
    FuzzCheck(fault.empty(), "the image's structure is damaged: " + stdext::to_utf8(fault));
    const std::uint32_t actualSize = image.GetActualSampleDataSize();
    FuzzCheck(actualSize <= SampleImage::DataAreaSize, "the actual data size passes the data area");
    for (const auto& sample : image.GetSamples())
    {
        RequireAddressesInOrder(*sample);
    }
}

} // namespace Velmora::Fuzz
