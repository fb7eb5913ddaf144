#pragma once

#include <optional>
#include <string>

#include "Output.h"
#include "Tools/CoefficientChooser.h"

namespace Velmora::Cli
{

// How add-wav --coefficients auto shows the pair it chose for a file: the pair in five decimals, which
// name the stored value again when typed, and the signal-to-noise ratios that the chooser measured.
class CoefficientChoiceText
{
public:
    using Choice = Core::Tools::CoefficientChooser::Choice;

    CoefficientChoiceText() = delete;

    static std::string DescribePair(const std::optional<Choice>& choice);
    // The measured part's ratio with the pair, in dB.
    static std::string DescribeRatio(const std::optional<Choice>& choice);
    // How many dB the pair gains over 0,0 on the measured part, with its sign.
    static std::string DescribeGain(const std::optional<Choice>& choice);
    static Output::Json ToJson(const std::optional<Choice>& choice);
};

} // namespace Velmora::Cli
