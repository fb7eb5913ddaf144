#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "DataModels/ImageFormat.h"

namespace Velmora::Core::DataModels
{

// The emphasis filter's last two outputs while a sample is decoded; a sample starts from silence.
struct SampleDecodingState
{
    float y1 = 0.0f;
    float y2 = 0.0f;
};

// Decodes the bytes that "SAMPLE.IMG" stores into a sample's points: each byte's linear value through
// the emphasis filter's inverse, whose last two outputs carry on from one call to the next, so that a
// sample decodes in pieces exactly as in one go.
class SampleDataDecoder
{
public:
    using State = SampleDecodingState;

    // linearTable: the value of each byte pattern; it outlives the decoder.
    SampleDataDecoder(const std::array<float, 256>& linearTable, std::int16_t filterCoefficient1,
                      std::int16_t filterCoefficient2, State state = {})
        : linearTable(linearTable),
          a1(static_cast<float>(filterCoefficient1 * ImageFormat::FilterCoefficientUnit)),
          a2(static_cast<float>(filterCoefficient2 * ImageFormat::FilterCoefficientUnit)), state(state)
    {
    }

    State GetState() const { return state; }
    // Goes on from a state taken earlier with GetState, to decode a piece of the sample again.
    void SetState(State value) { state = value; }

    template <class SourceIterator, class DestinationIterator>
    DestinationIterator Decode(SourceIterator sourceBegin, SourceIterator sourceEnd,
                               DestinationIterator destinationBegin)
    {
        if (a1 == 0.0 && a2 == 0.0)
        {
            return DecodeUnfiltered(sourceBegin, sourceEnd, destinationBegin);
        }
        float y1 = state.y1;
        float y2 = state.y2;
        for (; sourceBegin != sourceEnd; ++sourceBegin, ++destinationBegin)
        {
            const float y = Step(*sourceBegin, y1, y2);
            *destinationBegin = y;
            y2 = y1;
            y1 = y;
        }
        state = {y1, y2};
        return destinationBegin;
    }

    // Decodes the next count bytes of this sample and of another one side by side, as the two sides of a
    // stereo file: each point waits for the one before it, and two such chains in one loop overlap, so that
    // both take little more time than one.
    template <class DestinationIterator>
    void DecodeAlongside(SampleDataDecoder& other, const std::uint8_t* bytes, const std::uint8_t* otherBytes,
                         std::size_t count, DestinationIterator destination,
                         DestinationIterator otherDestination)
    {
        if ((a1 == 0.0 && a2 == 0.0) || (other.a1 == 0.0 && other.a2 == 0.0))
        {
            Decode(bytes, bytes + count, destination);
            other.Decode(otherBytes, otherBytes + count, otherDestination);
            return;
        }
        float y1 = state.y1;
        float y2 = state.y2;
        float z1 = other.state.y1;
        float z2 = other.state.y2;
        for (std::size_t i = 0; i < count; ++i, ++destination, ++otherDestination)
        {
            const float y = Step(bytes[i], y1, y2);
            const float z = other.Step(otherBytes[i], z1, z2);
            *destination = y;
            *otherDestination = z;
            y2 = y1;
            y1 = y;
            z2 = z1;
            z1 = z;
        }
        state = {y1, y2};
        other.state = {z1, z2};
    }

private:
    // One point through the filter's inverse. The sums are formed in double in this order and then rounded,
    // so the output is bit-exact.
    template <class Byte> float Step(Byte byte, float y1, float y2) const
    {
        const double sum =
            static_cast<double>(linearTable[static_cast<std::uint8_t>(byte)]) + y1 * a1 + y2 * a2;
        const float y = static_cast<float>(sum);
        // Rarely out of range: a branch keeps the clamp out of the chain of steps that each point waits for.
        if (!(std::abs(y) <= 1.0f)) [[unlikely]]
        {
            return std::min(std::max(y, -1.0f), 1.0f);
        }
        return y;
    }

    // Without the filter each point is its byte's value, which lies within full scale: the same values
    // without the chain of steps from one point to the next.
    template <class SourceIterator, class DestinationIterator>
    DestinationIterator DecodeUnfiltered(SourceIterator sourceBegin, SourceIterator sourceEnd,
                                         DestinationIterator destinationBegin)
    {
        float y1 = state.y1;
        float y2 = state.y2;
        for (; sourceBegin != sourceEnd; ++sourceBegin, ++destinationBegin)
        {
            y2 = y1;
            y1 = linearTable[static_cast<std::uint8_t>(*sourceBegin)];
            *destinationBegin = y1;
        }
        state = {y1, y2};
        return destinationBegin;
    }

    const std::array<float, 256>& linearTable;
    double a1;
    double a2;
    State state;
};

} // namespace Velmora::Core::DataModels
