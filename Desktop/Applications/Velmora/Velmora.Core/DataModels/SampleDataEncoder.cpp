/*
 * Chooses the encoding path at run time and holds the point-by-point loop. The vector path also
 * uses this loop, for its first two points, non-finite blocks and the tail, so both must round
 * alike. x1 and x2 carry over between calls, so pieces go in order.
 */
#include "DataModels/SampleDataEncoder.h"

#include <algorithm>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{

SampleDataEncoder::Path SampleDataEncoder::GetFastestPath()
{
    static const Path fastest = IsSupported(Path::Avx2) ? Path::Avx2 : Path::Portable;
    return fastest;
}

bool SampleDataEncoder::IsSupported(Path path)
{
    switch (path)
    {
    case Path::Portable:
        return true;
    case Path::Avx2:
#if defined(__x86_64__)
        // The vector code uses both extensions, so AVX2 alone is not enough.
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
        return false;
#endif
    }
    return false;
}

std::string_view SampleDataEncoder::GetName(Path path)
{
    return path == Path::Avx2 ? "AVX2" : "portable";
}

SampleDataEncoder::SampleDataEncoder(double a1, double a2, Path path) : a1(a1), a2(a2), path(path)
{
    _ThrowIfFalse(IsSupported(path));
}

void SampleDataEncoder::Encode(std::span<const float> points, std::uint8_t* bytes)
{
    if (path == Path::Avx2)
    {
        EncodeAvx2(points.data(), points.size(), bytes);
    }
    else
    {
        EncodePortable(points.data(), points.size(), bytes);
    }
}

void SampleDataEncoder::EncodePortable(const float* points, std::size_t count, std::uint8_t* bytes)
{
    for (std::size_t index = 0; index < count; ++index)
    {
        const float x = ReplaceNonFinite(points[index]);
        const double difference = x - x1 * a1 - x2 * a2;
        // With a1 = 0.5, a2 = 0, x1 = 1 and x = −0.75, the difference −1.25 becomes −1, while the
        // history keeps −0.75.
        const float e = std::min(std::max(static_cast<float>(difference), -1.0f), 1.0f);
        bytes[index] = static_cast<std::uint8_t>(muLaw.Encode(e));
        x2 = x1;
        x1 = x;
    }
}

void SampleDataEncoder::ResumeAt(const float* point)
{
    // The same replacement as in the loop, so the history matches point-by-point encoding.
    x1 = ReplaceNonFinite(point[-1]);
    x2 = ReplaceNonFinite(point[-2]);
}

} // namespace Velmora::Core::DataModels
