#pragma once

#include <span>
#include <vector>

struct soxr;

namespace Velmora::Core::DataModels
{

// A sample's points at another rate, given and taken in pieces, with the filter of Resampler: its memory
// does not grow with the sample's length.
class ResamplerStream
{
public:
    // ratio: output points per input point.
    explicit ResamplerStream(double ratio);
    ResamplerStream(const ResamplerStream&) = delete;
    ResamplerStream& operator=(const ResamplerStream&) = delete;
    ~ResamplerStream();

    // Takes the next input points and appends the output points that the filter has ready.
    void Process(std::span<const float> input, std::vector<float>& output);
    // After the last input: appends the points still in the filter; nothing more once they are out.
    void Flush(std::vector<float>& output);

private:
    soxr* resampler = nullptr;
    double ratio;
};

} // namespace Velmora::Core::DataModels
