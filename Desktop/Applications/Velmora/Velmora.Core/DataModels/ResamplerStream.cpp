/*
 * Resamples one channel piece by piece, appending to the caller's output. The filter's state lives
 * in the soxr handle between calls, so pieces go through Process in playing order, and Flush
 * follows the last one to bring out the tail.
 */
#include "DataModels/ResamplerStream.h"

#include <cmath>

#include <soxr.h>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

// Room for the output of a piece of input, beyond its share of points at the ratio.
constexpr std::size_t SpareOutput = 1024;
// The filter's tail comes out in pieces of this many points.
constexpr std::size_t FlushedPiece = 16384;

} // namespace

ResamplerStream::ResamplerStream(double ratio) : ratio(ratio)
{
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    soxr_error_t error = nullptr;
    resampler = soxr_create(1.0, ratio, 1, &error, &io, &quality, nullptr);
    _ThrowIfFalse(error == nullptr && resampler != nullptr);
}

ResamplerStream::~ResamplerStream()
{
    soxr_delete(resampler);
}

void ResamplerStream::Process(std::span<const float> input, std::vector<float>& output)
{
    while (!input.empty())
    {
        const std::size_t before = output.size();
        // For 1000 points at ratio 1.5 this is 1500 + 1024 = 2524.
        const auto room =
            static_cast<std::size_t>(std::ceil(static_cast<double>(input.size()) * ratio)) + SpareOutput;
        output.resize(before + room);
        std::size_t used = 0;
        std::size_t made = 0;
        const soxr_error_t error =
            soxr_process(resampler, input.data(), input.size(), &used, output.data() + before, room, &made);
        output.resize(before + made);
        // A call that neither takes input nor makes output would repeat forever, so it throws.
        _ThrowIfFalse(error == nullptr && (used > 0 || made > 0));
        input = input.subspan(used);
    }
}

void ResamplerStream::Flush(std::vector<float>& output)
{
    // Starting at a full piece lets the loop run once; a piece that is not full ends it. A tail of
    // 20000 points comes as 16384 and then 3616.
    for (std::size_t made = FlushedPiece; made == FlushedPiece;)
    {
        const std::size_t before = output.size();
        output.resize(before + FlushedPiece);
        // Null input tells soxr that the signal has ended.
        const soxr_error_t error =
            soxr_process(resampler, nullptr, 0, nullptr, output.data() + before, FlushedPiece, &made);
        output.resize(before + made);
        _ThrowIfFalse(error == nullptr);
    }
}

} // namespace Velmora::Core::DataModels
