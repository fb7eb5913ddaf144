#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "DataModels/MuLawEncoder.h"

namespace Velmora::Core::DataModels
{

// Encodes a sample's points into the bytes that "SAMPLE.IMG" stores: the emphasis filter
// e = x − a1·x[n−1] − a2·x[n−2], formed in double in this order and rounded to float, clamped to ±1 and
// companded. The filter reads only input points, so every point can be encoded independently of the
// bytes before it; the vector path does eight at a time. Every path gives the same bytes.
class SampleDataEncoder
{
public:
    enum class Path
    {
        // Plain C++, one point at a time.
        Portable,
        // x86-64 with AVX2 and FMA: eight points a step, the lookup gathered.
        Avx2,
    };

    // The fastest path that this processor runs; the choice is made here only.
    static Path GetFastestPath();
    static bool IsSupported(Path path);
    static std::string_view GetName(Path path);

    // a1 and a2 are the filter's coefficients as the image rounds them.
    SampleDataEncoder(double a1, double a2, Path path = GetFastestPath());

    // Encodes the next points of a sample into as many bytes; the history continues from the previous call.
    void Encode(std::span<const float> points, std::uint8_t* bytes);

    // NaN becomes 0 and an infinity ±1; finite values, those beyond ±1 included, pass unchanged.
    static float ReplaceNonFinite(float value)
    {
        // One test for the usual case keeps the encoding loop short.
        if (std::isfinite(value)) [[likely]]
        {
            return value;
        }
        return std::isnan(value) ? 0.0f : std::copysign(1.0f, value);
    }

private:
    void EncodePortable(const float* points, std::size_t count, std::uint8_t* bytes);
    void EncodeAvx2(const float* points, std::size_t count, std::uint8_t* bytes);
    // Takes the history from the two points before the given one, which has at least two before it.
    void ResumeAt(const float* point);

    MuLawEncoder muLaw;
    double a1;
    double a2;
    Path path;
    // The two previous points, made finite: a non-finite point would poison every later difference.
    float x1 = 0.0f;
    float x2 = 0.0f;
};

} // namespace Velmora::Core::DataModels
