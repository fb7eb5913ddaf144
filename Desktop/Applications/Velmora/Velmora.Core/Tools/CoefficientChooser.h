#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "DataModels/SampleImage.h"

namespace Velmora::Core::Tools
{

// Chooses the emphasis coefficients that store a sound with the least companding noise. The sound's
// second-order linear prediction says where the best pair lies, since the filter then leaves the least to
// compand; the companding is not linear and clips, so candidates are compared by encoding and decoding a
// part of the sound and measuring its signal-to-noise ratio: the prediction with its poles drawn in by
// several amounts, then a pattern search around the best of them in the stored units. Only pairs that
// decode with the stability margin are tried, and 0,0 is one of them, so the choice never measures worse.
class CoefficientChooser
{
public:
    struct Choice
    {
        std::int16_t coefficient1 = 0;
        std::int16_t coefficient2 = 0;
        // The signal-to-noise ratios in dB of the measured part stored with this pair and with 0,0; NaN
        // for a silent sound.
        double decibels = 0.0;
        double plainDecibels = 0.0;
    };

    // The codec is the image whose encoding and decoding are measured; it must outlive the chooser.
    explicit CoefficientChooser(const DataModels::SampleImage& codec) : codec(codec) {}

    // One pair for all the channels of a file, which are measured together.
    Choice Choose(std::span<const std::vector<float>> channels) const;

private:
    class Measurement;

    const DataModels::SampleImage& codec;
};

} // namespace Velmora::Core::Tools
