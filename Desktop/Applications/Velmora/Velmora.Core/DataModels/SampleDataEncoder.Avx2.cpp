#include "DataModels/SampleDataEncoder.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Velmora::Core::DataModels
{
namespace
{

// Four vectors of eight points: one 32-byte store.
constexpr std::size_t BlockSize = 32;

#if defined(__x86_64__)

constexpr std::size_t VectorSize = 8;
constexpr std::size_t BlockVectors = BlockSize / VectorSize;
// The filtered differences of a block's points.
using Block = __m256[BlockVectors];
constexpr std::uint32_t LargestFiniteBits = 0x7F7FFFFFu;

// The filter of four points as the portable path forms it: (x − x1·a1) − x2·a2 in double, rounded to float.
// A product of two floats is exact in double, so the fused forms round exactly where the separate
// subtractions do.
[[gnu::target("avx2,fma")]] __m128 FilterFour(const float* point, __m256d a1, __m256d a2)
{
    const __m256d x = _mm256_cvtps_pd(_mm_loadu_ps(point));
    const __m256d x1 = _mm256_cvtps_pd(_mm_loadu_ps(point - 1));
    const __m256d x2 = _mm256_cvtps_pd(_mm_loadu_ps(point - 2));
    return _mm256_cvtpd_ps(_mm256_fnmadd_pd(x2, a2, _mm256_fnmadd_pd(x1, a1, x)));
}

[[gnu::target("avx2,fma")]] __m256i GetMagnitude(__m256 values)
{
    return _mm256_and_si256(_mm256_castps_si256(values),
                            _mm256_set1_epi32(static_cast<int>(MuLawEncoder::MagnitudeMask)));
}

// An infinity or a NaN among the points or their history makes the difference an infinity or a NaN,
// and so does a finite difference beyond the float range, which the portable path clamps just as well:
// a pattern above that of the largest finite float.
[[gnu::target("avx2,fma")]] bool AreFinite(const Block& differences)
{
    __m256i largest = GetMagnitude(differences[0]);
    for (std::size_t vector = 1; vector < BlockVectors; ++vector)
    {
        largest = _mm256_max_epu32(largest, GetMagnitude(differences[vector]));
    }
    const __m256i nonFinite =
        _mm256_cmpgt_epi32(largest, _mm256_set1_epi32(static_cast<int>(LargestFiniteBits)));
    return _mm256_testz_si256(nonFinite, nonFinite) != 0;
}

// The cell entries of eight indices by a load each: that runs beside the gather instruction of the other
// vectors of a block, while gathering all of them waits for the gather unit.
[[gnu::target("avx2,fma")]] __m256i LoadCells(__m256i indices, const std::uint32_t* cells)
{
    const __m128i low = _mm256_castsi256_si128(indices);
    const __m128i high = _mm256_extracti128_si256(indices, 1);
    const auto entry = [cells](int index)
    { return static_cast<int>(cells[static_cast<std::uint32_t>(index)]); };
    return _mm256_setr_epi32(entry(_mm_cvtsi128_si32(low)), entry(_mm_extract_epi32(low, 1)),
                             entry(_mm_extract_epi32(low, 2)), entry(_mm_extract_epi32(low, 3)),
                             entry(_mm_cvtsi128_si32(high)), entry(_mm_extract_epi32(high, 1)),
                             entry(_mm_extract_epi32(high, 2)), entry(_mm_extract_epi32(high, 3)));
}

// The bytes of eight finite differences, as 32-bit integers: the cell lookup of MuLawEncoder.
template <bool Gathered>
[[gnu::target("avx2,fma")]] __m256i EncodeEight(__m256 difference, const std::uint32_t* cells)
{
    // Clamping the magnitude of a finite value to that of 1 clamps the value to ±1.
    const __m256i magnitude = _mm256_min_epu32(GetMagnitude(difference),
                                               _mm256_set1_epi32(static_cast<int>(MuLawEncoder::OneBits)));
    const __m256i indices = _mm256_srli_epi32(magnitude, MuLawEncoder::CellShift);
    const __m256i cell = Gathered ? _mm256_i32gather_epi32(reinterpret_cast<const int*>(cells), indices, 4)
                                  : LoadCells(indices, cells);
    const __m256i code = _mm256_srli_epi32(_mm256_add_epi32(cell, magnitude), MuLawEncoder::CellShift);
    // Negated where the sign is set; the code of ±0 is 0 either way.
    return _mm256_sign_epi32(code, _mm256_castps_si256(difference));
}

// Encodes a block's differences and packs the codes, each within ±127, into 32 bytes in point order.
[[gnu::target("avx2,fma")]] void StoreBlock(const Block& differences, const std::uint32_t* cells,
                                            std::uint8_t* bytes)
{
    const __m256i codes01 = _mm256_packs_epi32(EncodeEight<true>(differences[0], cells),
                                               EncodeEight<false>(differences[1], cells));
    const __m256i codes23 = _mm256_packs_epi32(EncodeEight<true>(differences[2], cells),
                                               EncodeEight<false>(differences[3], cells));
    const __m256i packed = _mm256_packs_epi16(codes01, codes23);
    // The packs work within each 128-bit half: put the groups of four bytes back in order.
    const __m256i ordered = _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes), ordered);
}

// Encodes whole blocks of points that have two points before them, up to the first block that holds an
// infinity or a NaN (or whose two points before do); returns how many points it encoded.
[[gnu::target("avx2,fma")]] std::size_t EncodeFiniteBlocks(const float* points, std::size_t count,
                                                           std::uint8_t* bytes, double a1, double a2,
                                                           const std::uint32_t* cells)
{
    const __m256d a1Vector = _mm256_set1_pd(a1);
    const __m256d a2Vector = _mm256_set1_pd(a2);
    std::size_t index = 0;
    for (; index + BlockSize <= count; index += BlockSize)
    {
        Block differences;
        for (std::size_t vector = 0; vector < BlockVectors; ++vector)
        {
            const float* point = points + index + vector * VectorSize;
            differences[vector] = _mm256_set_m128(FilterFour(point + 4, a1Vector, a2Vector),
                                                  FilterFour(point, a1Vector, a2Vector));
        }
        if (!AreFinite(differences))
        {
            break;
        }
        StoreBlock(differences, cells, bytes + index);
    }
    return index;
}

#else

std::size_t EncodeFiniteBlocks(const float*, std::size_t, std::uint8_t*, double, double, const std::uint32_t*)
{
    // Never chosen where the processor has no AVX2.
    return 0;
}

#endif

} // namespace

void SampleDataEncoder::EncodeAvx2(const float* points, std::size_t count, std::uint8_t* bytes)
{
    // The first two points take their history from the previous call, the others from the points before.
    std::size_t index = std::min<std::size_t>(count, 2);
    EncodePortable(points, index, bytes);
    while (index < count)
    {
        index += EncodeFiniteBlocks(points + index, count - index, bytes + index, a1, a2, muLaw.GetCells());
        // A block with an infinity or a NaN, or the tail shorter than a block, goes the portable way;
        // then the history is that of the last point encoded.
        const std::size_t rest = std::min(count - index, BlockSize);
        ResumeAt(points + index);
        EncodePortable(points + index, rest, bytes + index);
        index += rest;
    }
}

} // namespace Velmora::Core::DataModels
