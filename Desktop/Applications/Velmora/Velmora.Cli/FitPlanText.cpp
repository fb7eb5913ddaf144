/*
 * Renders a rate-fitting plan either as one JSON document or as a table with a closing summary
 * line. One pass over the planner's rows fills both forms, and the output's mode then decides
 * which one is printed. The totals come from the planner's plan, while the missing bytes and the
 * worst loss come from its fit.
 */
#include "FitPlanText.h"

#include <cmath>

#include "TextTable.h"

namespace Velmora::Cli
{

using Json = Output::Json;

void FitPlanText::Print(const Output& output, const Core::ViewModels::FitPlanner& planner)
{
    const Core::Tools::RateFit& fit = planner.GetFit();
    const Core::Tools::ImportPlan& plan = planner.GetPlan();
    Json entries = Json::array();
    TextTable table({"File", "Rate Hz", "Seconds", "Bytes", "Loss dB", "Problem"});
    for (const auto& row : planner.GetRows())
    {
        // JSON keeps the numbers unrounded and writes null for an absent rate or loss. Seconds is
        // written even for a row with no rate, where the table leaves its cell blank.
        entries.push_back({{"FileName", Output::ToText(row.fileName)},
                           {"SamplingRate", row.samplingRate ? Json(*row.samplingRate) : Json()},
                           {"Seconds", row.seconds},
                           {"ByteCount", row.byteCount},
                           {"LossDecibels", row.lossDecibels ? Json(*row.lossDecibels) : Json()},
                           {"Problem", Output::ToText(row.problem)}});
        // Without a rate the rate, seconds and loss cells stay blank; with a rate but no loss
        // value the loss cell reads "none".
        const bool hasRate = row.samplingRate.has_value();
        table.AddRow({Output::FileNameOf(row.fileName), hasRate ? Output::ToFixed(*row.samplingRate, 0) : "",
                      hasRate ? Output::ToFixed(row.seconds, 2) : "", std::to_string(row.byteCount),
                      !hasRate           ? ""
                      : row.lossDecibels ? Output::ToFixed(*row.lossDecibels, 1)
                                         : "none",
                      Output::ToText(row.problem)});
    }
    if (output.IsJson())
    {
        // JSON has no way to write an infinity or NaN, so a worst loss that is not finite becomes
        // null.
        output.PrintJson(
            {{"Files", entries},
             {"TotalByteCount", plan.GetTotalByteCount()},
             {"FreeSampleDataSize", plan.GetFreeByteCount()},
             {"MissingByteCount", fit.GetMissingByteCount()},
             {"WorstLossDecibels", std::isfinite(fit.GetWorstLoss()) ? Json(fit.GetWorstLoss()) : Json()},
             {"Fits", plan.Fits()}});
        return;
    }
    output.PrintTable(table);
    // The order of the tests matters: missing bytes are reported first, and only then does a
    // finite worst loss separate "fits, the worst loss" from "fits with no loss".
    output.PrintLine("total " + std::to_string(plan.GetTotalByteCount()) + " bytes of " +
                     std::to_string(plan.GetFreeByteCount()) + " free: " +
                     (fit.GetMissingByteCount() > 0
                          ? "does not fit even at the lowest rates; " +
                                std::to_string(fit.GetMissingByteCount()) + " bytes are missing"
                      : std::isfinite(fit.GetWorstLoss())
                          ? "fits, the worst loss " + Output::ToFixed(fit.GetWorstLoss(), 1) + " dB"
                          : "fits with no loss"));
}

} // namespace Velmora::Cli
