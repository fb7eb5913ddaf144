/*
 * Registers the filter and waveform commands and runs them. The parser stores the options in
 * members, which the handlers read once a command line has been parsed. Filter gets a Response
 * either from a sample or from coefficients given as options, and PrintResponse turns it into an
 * SVG file, JSON or a table. Waveform reads a sample's points through the document's view model
 * and writes only SVG. Both take their plot size from the same two members and write files through
 * WriteFile.
 */
#include "PlotCommands.h"

#include <cmath>

#include "CoefficientCheck.h"
#include "CommandError.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Core/TextHelpers.h"
#include "RowTarget.h"
#include "Tools/FilterResponsePlot.h"
#include "Tools/WaveformPlot.h"
#include "ViewModels/EmphasisFilterWindowViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Cli
{
namespace
{

using Json = Output::Json;
using Core::ViewModels::EmphasisFilterWindowViewModel;

// The window's points run from 10 Hz to half the sampling rate, evenly on a logarithmic scale.
constexpr double LowestFrequency = 10.0;

// For 3 points at 48000 Hz the fractions are 0, 0.5 and 1, which give 10 Hz, about 489.9 Hz and
// 24000 Hz. At least two points are needed, because pointCount - 1 is the divisor.
double FrequencyOf(std::size_t point, std::size_t pointCount, double samplingRate)
{
    const double fraction = static_cast<double>(point) / static_cast<double>(pointCount - 1);
    return LowestFrequency * std::pow(samplingRate / 2.0 / LowestFrequency, fraction);
}

// At most six significant digits, without trailing zeros.
std::string Short(double value)
{
    char text[64];
    // 0.50 becomes "0.5" and 1.23456789 becomes "1.23457".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

PlotCommands::PlotCommands(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    // Shared by both commands, whose --width and --height fill the same members.
    const auto addPlotSize = [this](CLI::App* command)
    {
        command->add_option("--width", width, "Width of the plot in pixels")->check(CLI::Range(200, 100000));
        command->add_option("--height", height, "Height of the plot in pixels")
            ->check(CLI::Range(120, 100000));
    };

    CLI::App* filter =
        registrar.Add("filter",
                      registrar.IsShell()
                          ? "The emphasis filter's response of sample N, or of the coefficients given"
                          : "The emphasis filter's response of sample N of DIR, or of the coefficients given",
                      [this] { return Filter(); });
    // One list takes all the positional words, because DIR is present only outside the shell. How
    // many there must be is checked in Filter, and leaving them all out selects the form with
    // coefficients.
    CLI::Option* sample =
        filter->add_option(registrar.IsShell() ? "N" : "DIR N", arguments,
                           registrar.IsShell() ? "The sample" : "The pair's folder and the sample");
    // A sample brings its own coefficients and rate.
    filter->add_option("--c1", coefficient1, "Coefficient 1 (a real number from -2 to 2)")
        ->check(CLI::Range(-2.0, 2.0))
        ->excludes(sample);
    filter->add_option("--c2", coefficient2, "Coefficient 2 (a real number from -2 to 2)")
        ->check(CLI::Range(-2.0, 2.0))
        ->excludes(sample);
    filter->add_option("--rate", samplingRate, "Sampling rate in Hz")
        ->check(CLI::Range(40.0, 1.0e6))
        ->excludes(sample);
    filter->add_option("--svg", svgFile, "Write an SVG plot with a logarithmic frequency axis to this file");
    addPlotSize(filter);
    registrar.AddJson(filter);

    CLI::App* waveform = registrar.Add(
        "waveform", "An SVG plot of sample N's waveform with its start, loop, end and offsets marked",
        [this] { return Waveform(); });
    registrar.AddFolder(waveform, folder);
    waveform->add_option("N", sampleNumber, "The sample")->required();
    waveform->add_option("--svg", svgFile, "The SVG file to write")->required();
    waveform->add_flag("--stored", isStored, "Plot the stored data rather than the decoded waveform");
    addPlotSize(waveform);
}

ExitStatus PlotCommands::Filter()
{
    // The shell already has its document, so N stands alone there; the command line needs DIR
    // before it.
    const std::size_t expected = session.IsShell() ? 1 : 2;
    if (!arguments.empty() && arguments.size() != expected)
    {
        throw CommandError::Usage(session.IsShell() ? L"filter takes one sample N"
                                                    : L"filter takes DIR and N");
    }
    PrintResponse(arguments.empty() ? ShowFilter() : ShowSampleFilter());
    return ExitStatus::Success;
}

PlotCommands::Response PlotCommands::ShowSampleFilter()
{
    // The shell passes an empty folder to Open. N is the last word in either form, so back() finds
    // it both in "3" and in "DIR 3".
    folder = session.IsShell() ? std::string() : arguments[0];
    const int number = RowTarget::ParseNumber("N", arguments.back());
    Document& document = session.Open(folder);
    document.SelectSample(number);
    Response response{};
    // The first function receives the filter window's view model and copies its figures into
    // response; the second runs the command that shows that window. The response holds values of
    // its own, so it can be returned after the window is done with.
    document.GetInteraction().WhileAnswering(
        [&response](EmphasisFilterWindowViewModel& window)
        {
            response = Read(window);
            return true;
        },
        [&]
        {
            Document::Execute(document.GetViewModel().GetShowEmphasisFilterImpulseResponseCommand(),
                              L"no sample is selected");
        });
    return response;
}

PlotCommands::Response PlotCommands::ShowFilter() const
{
    // Comes before the window is made, so coefficients that are refused never reach it.
    CoefficientCheck::Require(L"filter", coefficient1, coefficient2);
    EmphasisFilterWindowViewModel window;
    window.SetCoefficient1(coefficient1);
    window.SetCoefficient2(coefficient2);
    window.SetSamplingRate(samplingRate);
    Response response = Read(window);
    // Read has copied everything by now, so the window can be disposed of before the response is
    // returned.
    window.Dispose();
    return response;
}

PlotCommands::Response PlotCommands::Read(EmphasisFilterWindowViewModel& window)
{
    Response response{window.GetCoefficient1(), window.GetCoefficient2(), window.GetSamplingRate(), {}};
    for (const double decibels : window.GetSpectra())
    {
        response.spectra.push_back(decibels);
    }
    return response;
}

void PlotCommands::PrintResponse(const Response& response) const
{
    const std::size_t count = response.spectra.size();
    // A file given with --svg takes precedence over --json: the plot is written and nothing is
    // printed.
    if (!svgFile.empty())
    {
        const stdext::tstring title = stdext::from_utf8("Emphasis filter " + Short(response.coefficient1) +
                                                        ", " + Short(response.coefficient2) + " at " +
                                                        Output::ToFixed(response.samplingRate, 0) + " Hz");
        // The axis limits are the same ones FrequencyOf uses, so the plot agrees with the
        // frequencies in the JSON and the table.
        WriteFile(svgFile, Core::Tools::FilterResponsePlot::Render(response.spectra, LowestFrequency,
                                                                   response.samplingRate / 2.0,
                                                                   GetPlotOptions(title)));
        return;
    }
    const Output output = session.GetOutput();
    if (output.IsJson())
    {
        Json frequencies = Json::array();
        for (std::size_t point = 0; point < count; ++point)
        {
            // Frequencies and Spectra are parallel arrays, in which entry i of one belongs to
            // entry i of the other. They keep full precision, while the table rounds to 1 and 2
            // decimals.
            frequencies.push_back(FrequencyOf(point, count, response.samplingRate));
        }
        output.PrintJson({{"Coefficient1", response.coefficient1},
                          {"Coefficient2", response.coefficient2},
                          {"SamplingRate", response.samplingRate},
                          {"Frequencies", frequencies},
                          {"Spectra", response.spectra}});
        return;
    }
    TextTable table({"Frequency", "Decibels"});
    for (std::size_t point = 0; point < count; ++point)
    {
        table.AddRow({Output::ToFixed(FrequencyOf(point, count, response.samplingRate), 1),
                      Output::ToFixed(response.spectra[point], 2)});
    }
    output.PrintTable(table);
}

ExitStatus PlotCommands::Waveform()
{
    Document& document = session.Open(folder);
    auto& viewModel = document.GetViewModel();
    // The mode decides what GetSampleData returns, so it is set before the loop reads any point: 1
    // for the stored data, 0 for the decoded waveform.
    viewModel.SetSampleDataMode(isStored ? 1 : 0);
    auto& sample = document.SelectSample(sampleNumber);
    const std::uint32_t start = sample.GetStartAddress();
    const std::uint32_t end = sample.GetEndAddress();
    std::vector<float> values;
    values.reserve(end - start + 1);
    // Both ends are included: addresses 100 to 103 give 4 values, the first of them the point at
    // start.
    for (std::uint32_t address = start; address <= end; ++address)
    {
        values.push_back(static_cast<float>(viewModel.GetSampleData(static_cast<int>(address))));
    }
    Core::Tools::WaveformPlot::Markers markers;
    // The markers stay addresses in the sample data; they are not counted from the sample's start.
    markers.startAddress = start;
    markers.loopAddress = sample.GetLoopAddress();
    markers.endAddress = end;
    for (std::size_t offset = 0; offset < markers.offsetAddresses.size(); ++offset)
    {
        // Relies on the offset fields being numbered consecutively from Offset1 in the
        // enumeration: position 2 of the array takes the field two after Offset1. Inserting
        // another field among them would shift the markers.
        const auto field = static_cast<Document::SampleViewModel::AddressField>(
            static_cast<int>(Document::SampleViewModel::AddressField::Offset1) + static_cast<int>(offset));
        markers.offsetAddresses[offset] = sample.GetAddress(field);
    }
    WriteFile(svgFile, Core::Tools::WaveformPlot::Render(values, markers, GetPlotOptions(sample.GetName())));
    return ExitStatus::Success;
}

Core::Tools::PlotOptions PlotCommands::GetPlotOptions(const stdext::tstring& title) const
{
    return {width, height, title};
}

void PlotCommands::WriteFile(const std::string& path, const std::string& text)
{
    Orbilex::Core::FileStream file(Session::ToPath(path), Orbilex::Core::Stream::Mode::Write);
    // Written by its size, exactly as rendered, with no line end added.
    file.Write(text.size(), text.data());
    file.Close();
}

} // namespace Velmora::Cli
