#include "ImageInvariants.h"

#include <string>

#include "FuzzCheck.h"
#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Fuzz
{
namespace
{

using Core::DataModels::SampleImage;

void RequireAddressesInOrder(const SampleImage::Sample& sample)
{
    const std::uint32_t start = sample.GetStartAddress();
    const std::uint32_t end = sample.GetEndAddress();
    for (const std::uint32_t address :
         {sample.GetLoopAddress(), sample.GetOffset1Address(), sample.GetOffset2Address(),
          sample.GetOffset3Address(), sample.GetOffset4Address(), sample.GetOffset5Address(),
          sample.GetOffset6Address(), sample.GetOffset7Address(), sample.GetOffset8Address()})
    {
        FuzzCheck(start <= address && address <= end, "a loop or offset address lies outside its sample");
    }
}

} // namespace

void RequireImageInvariants(const SampleImage& image)
{
    const stdext::tstring fault = image.CheckStructure();
    FuzzCheck(fault.empty(), "the image's structure is damaged: " + stdext::to_utf8(fault));
    const std::uint32_t actualSize = image.GetActualSampleDataSize();
    FuzzCheck(actualSize <= SampleImage::DataAreaSize, "the actual data size passes the data area");
    for (const auto& sample : image.GetSamples())
    {
        RequireAddressesInOrder(*sample);
    }
}

} // namespace Velmora::Fuzz
