#pragma once

#include <algorithm>
#include <array>
#include <cmath>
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
        // The sums are formed in double in this order and then rounded, so the output is bit-exact.
        float y1 = state.y1;
        float y2 = state.y2;
        for (; sourceBegin != sourceEnd; ++sourceBegin, ++destinationBegin)
        {
            const double sum =
                static_cast<double>(linearTable[static_cast<std::uint8_t>(*sourceBegin)]) + y1 * a1 + y2 * a2;
            float y = static_cast<float>(sum);
            // Rarely out of range: a branch keeps the clamp out of the chain of steps that each point waits
            // for.
            if (!(std::abs(y) <= 1.0f)) [[unlikely]]
            {
                y = std::min(std::max(y, -1.0f), 1.0f);
            }
            *destinationBegin = y;
            y2 = y1;
            y1 = y;
        }
        state = {y1, y2};
        return destinationBegin;
    }

private:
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
