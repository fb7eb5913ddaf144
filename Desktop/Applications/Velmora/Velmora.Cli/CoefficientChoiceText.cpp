/*
 * Formats an optional chosen pair as text columns and as JSON. An absent choice gives empty text
 * and null members; ratios that are not finite blank just the ratio and the gain, while the pair
 * itself is still shown.
 */
#include "CoefficientChoiceText.h"

#include <cmath>

#include "ViewModels/FilterCoefficientScale.h"

namespace Velmora::Cli
{
namespace
{

constexpr int PairDecimals = 5;

using Core::ViewModels::ToFilterCoefficient;

// A silent file has no ratio; a lossless one an infinite one, and no gain to speak of.
bool HasRatios(const CoefficientChoiceText::Choice& choice)
{
    // Both must be finite, as infinity minus infinity would give NaN for the gain.
    return std::isfinite(choice.decibels) && std::isfinite(choice.plainDecibels);
}

} // namespace

std::string CoefficientChoiceText::DescribePair(const std::optional<Choice>& choice)
{
    if (!choice)
    {
        return "";
    }
    return Output::ToFixed(ToFilterCoefficient(choice->coefficient1), PairDecimals) + "," +
           Output::ToFixed(ToFilterCoefficient(choice->coefficient2), PairDecimals);
}

std::string CoefficientChoiceText::DescribeRatio(const std::optional<Choice>& choice)
{
    return choice && HasRatios(*choice) ? Output::ToFixed(choice->decibels, 1) : "";
}

std::string CoefficientChoiceText::DescribeGain(const std::optional<Choice>& choice)
{
    // A ratio of 62.4 dB against 55.1 dB with the plain pair gives "+7.3".
    return choice && HasRatios(*choice) ? "+" + Output::ToFixed(choice->decibels - choice->plainDecibels, 1)
                                        : "";
}

Output::Json CoefficientChoiceText::ToJson(const std::optional<Choice>& choice)
{
    if (!choice)
    {
        // The same three keys as below, so a reader finds them for a file without a choice too.
        return {{"FilterCoefficient1", nullptr}, {"FilterCoefficient2", nullptr}, {"GainOverPlain", nullptr}};
    }
    return {{"FilterCoefficient1", ToFilterCoefficient(choice->coefficient1)},
            {"FilterCoefficient2", ToFilterCoefficient(choice->coefficient2)},
            {"GainOverPlain",
             HasRatios(*choice) ? Output::Json(choice->decibels - choice->plainDecibels) : Output::Json()}};
}

} // namespace Velmora::Cli
