#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Velmora::Core::DataModels
{

// The encoder written out plainly: one logarithm per point, with non-finite input replaced before
// filtering, in the value and in the history.
inline std::vector<std::int8_t> EncodeReference(std::int16_t coefficient1, std::int16_t coefficient2,
                                         const std::vector<float>& input)
{
    const double a1 = static_cast<float>(coefficient1 / 16384.0);
    const double a2 = static_cast<float>(coefficient2 / 16384.0);
    double x1 = 0.0;
    double x2 = 0.0;
    std::vector<std::int8_t> output;
    for (float x : input)
    {
        if (std::isnan(x))
        {
            x = 0.0f;
        }
        else if (std::isinf(x))
        {
            x = x > 0 ? 1.0f : -1.0f;
        }
        float e = static_cast<float>(x - x1 * a1 - x2 * a2);
        e = std::max(-1.0f, std::min(1.0f, e));
        const double companded = e >= 0 ? std::log(1.0 + 300.0 * e) / std::log(301.0)
                                        : -std::log(1.0 - 300.0 * e) / std::log(301.0);
        output.push_back(static_cast<std::int8_t>(std::lround(companded * 127.0)));
        x2 = x1;
        x1 = x;
    }
    return output;
}

} // namespace Velmora::Core::DataModels
