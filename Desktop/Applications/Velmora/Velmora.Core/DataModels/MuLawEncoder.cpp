#include "DataModels/MuLawEncoder.h"

#include <array>
#include <cmath>

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

constexpr double Mu = 300.0;
constexpr double Scale = 127.0;
constexpr std::uint32_t CellSize = 1u << MuLawEncoder::CellShift;

double EncodeMuLaw(double value)
{
    return value >= 0.0 ? std::log(1.0 + Mu * value) / std::log(1.0 + Mu)
                        : -std::log(1.0 - Mu * value) / std::log(1.0 + Mu);
}

std::int8_t EncodeBits(std::uint32_t bits)
{
    return MuLawEncoder::EncodeReference(std::bit_cast<float>(bits));
}

// The reference rises monotonically over the non-negative floats, so bisecting over their bit patterns
// finds the first one that reaches the byte exactly, where an inverse formula could be a float off.
std::uint32_t FindThresholdBits(int byte, std::uint32_t oneBits)
{
    std::uint32_t below = 0u;
    std::uint32_t reached = oneBits;
    while (reached - below > 1u)
    {
        const std::uint32_t middle = below + (reached - below) / 2u;
        (EncodeBits(middle) >= byte ? reached : below) = middle;
    }
    return reached;
}

} // namespace

struct MuLawEncoder::Tables
{
    std::array<float, ThresholdCount> thresholds;
    std::array<std::uint32_t, CellCount> cells;

    Tables()
    {
        std::array<std::uint32_t, ThresholdCount> thresholdBits{};
        for (int index = 0; index < ThresholdCount; ++index)
        {
            thresholdBits[index] = FindThresholdBits(index + 1, OneBits);
            thresholds[index] = std::bit_cast<float>(thresholdBits[index]);
        }
        FillCells(thresholdBits);
    }

    void FillCells(const std::array<std::uint32_t, ThresholdCount>& thresholdBits)
    {
        // Thresholds below "reached" lie at or before the current cell's start.
        std::uint32_t reached = 0u;
        for (std::uint32_t cell = 0u; cell < CellCount; ++cell)
        {
            const std::uint32_t start = cell << CellShift;
            while (reached < ThresholdCount && thresholdBits[reached] <= start)
            {
                ++reached;
            }
            // Without a threshold in the cell no offset carries into the byte.
            std::uint32_t carry = 0u;
            if (reached < ThresholdCount && (thresholdBits[reached] >> CellShift) == cell)
            {
                // The threshold lies past the cell's start, so the carry is below a cell size.
                carry = CellSize - (thresholdBits[reached] - start);
                // The lookup compares with one threshold per cell; the cells are narrower than the
                // thresholds' spacing everywhere in (0, 1].
                _ThrowIfFalse(reached + 1 == ThresholdCount ||
                              (thresholdBits[reached + 1] >> CellShift) != cell);
            }
            // Unsigned arithmetic wraps: the magnitude's cell start cancels again.
            cells[cell] = (reached << CellShift) + carry - start;
        }
    }
};

MuLawEncoder::MuLawEncoder() : cells(GetTables().cells) {}

std::int8_t MuLawEncoder::EncodeReference(float value)
{
    const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
    return static_cast<std::int8_t>(std::lround(EncodeMuLaw(clamped) * Scale));
}

std::span<const float, MuLawEncoder::ThresholdCount> MuLawEncoder::GetThresholds()
{
    return GetTables().thresholds;
}

const MuLawEncoder::Tables& MuLawEncoder::GetTables()
{
    static const Tables tables;
    return tables;
}

} // namespace Velmora::Core::DataModels
