/*
 * Converts a typed coefficient pair to its stored form and refuses it with a failing CommandError
 * when the stability check names a problem.
 */
#include "CoefficientCheck.h"

#include "CommandError.h"
#include "Tools/EmphasisStability.h"
#include "ViewModels/FilterCoefficientScale.h"

namespace Velmora::Cli
{

void CoefficientCheck::Require(const std::wstring& subject, double coefficient1, double coefficient2)
{
    using Core::ViewModels::ToStoredFilterCoefficient;
    // Both values are judged as stored, not as typed.
    if (const auto problem = Core::Tools::EmphasisStability::FindProblem(
            ToStoredFilterCoefficient(coefficient1), ToStoredFilterCoefficient(coefficient2)))
    {
        throw CommandError::Failure(subject + L": " + *problem + L" (nothing was changed)");
    }
}

} // namespace Velmora::Cli
