/*
 * Declares the handlers of two commands, each of which returns an exit status. Both work on one
 * object, whose fields hold the session and the settings with their starting values.
 */
#pragma once

#include <string>
#include <vector>

#include "CommandRegistrar.h"
#include "Tools/PlotOptions.h"

namespace Velmora::Core::ViewModels
{
// A declaration is enough here because Read takes the window by reference; code that uses its
// members needs the full header.
class EmphasisFilterWindowViewModel;
}

namespace Velmora::Cli
{

// filter and waveform: the emphasis filter's response and a sample's waveform, as tables or SVG plots.
class PlotCommands
{
public:
    explicit PlotCommands(CommandRegistrar& registrar);

private:
    // What the emphasis-filter window showed.
    struct Response
    {
        double coefficient1;
        double coefficient2;
        double samplingRate;
        std::vector<double> spectra;
    };

    ExitStatus Filter();
    ExitStatus Waveform();

    Response ShowSampleFilter();
    Response ShowFilter() const;
    static Response Read(Core::ViewModels::EmphasisFilterWindowViewModel& window);
    void PrintResponse(const Response& response) const;
    Core::Tools::PlotOptions GetPlotOptions(const stdext::tstring& title) const;
    static void WriteFile(const std::string& path, const std::string& text);

    // Held by reference, so the session must outlive this object.
    Session& session;
    std::vector<std::string> arguments;
    double coefficient1 = 0.0;
    double coefficient2 = 0.0;
    double samplingRate = 48000.0;
    std::string svgFile;
    // The starting size is read from a default-constructed PlotOptions, so a default changed there
    // carries over here.
    int width = Core::Tools::PlotOptions().width;
    int height = Core::Tools::PlotOptions().height;
    std::string folder;
    int sampleNumber = -1;
    bool isStored = false;
};

} // namespace Velmora::Cli
