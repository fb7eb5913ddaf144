#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "Orbilex/Multimedia/AudioBackend.h"

namespace Velmora::Core::DataModels::Testing
{

// A data model on virtual audio endpoints, so that tests neither need nor touch a sound card.
inline std::unique_ptr<MainDataModel> MakeMainDataModel()
{
    return std::make_unique<MainDataModel>(Orbilex::Multimedia::AudioBackend::Virtual());
}

// A record over `length` points from address 0, with its loop at `loopAddress`.
inline SampleImage::Sample MakeSampleRecord(std::uint32_t length, std::int16_t filterCoefficient1 = 0,
                                            std::int16_t filterCoefficient2 = 0,
                                            std::uint32_t loopAddress = 0)
{
    return SampleImage::Sample(0, 0, false, false, false, filterCoefficient1, filterCoefficient2, 0, 0,
                               loopAddress, length - 1, 0, 0, 0, 0, 0, 0, 0, 0, 2 * length, L"Test");
}

// Appends the bytes as one more sample of the image.
inline void AppendSample(SampleImage& image, const std::vector<std::uint8_t>& bytes,
                         std::int16_t filterCoefficient1 = 0, std::int16_t filterCoefficient2 = 0)
{
    const auto length = static_cast<std::uint32_t>(bytes.size());
    image.InsertSample(MakeSampleRecord(length, filterCoefficient1, filterCoefficient2), bytes.begin(),
                       bytes.end(), static_cast<int>(image.GetSamples().size()));
}

// Copies every sample of the source image into the model, after those it holds.
inline void ImportAllSamples(MainDataModel& model, const SampleImage& source)
{
    model.Import(source, std::vector<bool>(source.GetMultisamples().size(), false),
                 std::vector<bool>(source.GetSamples().size(), true));
}

} // namespace Velmora::Core::DataModels::Testing
