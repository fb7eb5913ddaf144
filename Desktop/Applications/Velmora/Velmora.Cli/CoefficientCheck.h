#pragma once

#include <string>

namespace Velmora::Cli
{

// Emphasis coefficients typed for new data (add-wav --coefficients, set FilterCoefficient1/2, filter --c1
// --c2) must decode: a pair whose recursion is unstable or on its edge is refused, naming what it was typed
// for, before anything changes.
class CoefficientCheck
{
public:
    CoefficientCheck() = delete;

    static void Require(const std::wstring& subject, double coefficient1, double coefficient2);
};

} // namespace Velmora::Cli
