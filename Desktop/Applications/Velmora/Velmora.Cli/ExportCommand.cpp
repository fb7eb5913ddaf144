#include "ExportCommand.h"

#include <map>

#include "DataModels/ExportRate.h"
#include "DataModels/MainDataModel.h"
#include "Document.h"
#include "Session.h"
#include "ViewModels/MainWindowViewModel.h"

namespace Velmora::Cli
{

ExportCommand::ExportCommand(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    CLI::App* command = registrar.Add(
        "export",
        "Write sample N to a WAVE file (mono, 32-bit float unless --bits says otherwise) that plays at the "
        "sample's pitch: at the nearest of 32000, 44100, 48000 and 96000 Hz, resampled when the sample's own "
        "rate lies more than a cent from it",
        [this] { return Export(); });
    registrar.AddFolder(command, folder);
    command->add_option("N", sampleNumber, "The sample")->required();
    command->add_option("FILE", fileName, "The WAVE file to write")->required();
    auto* rateOption =
        command->add_option("--rate", exportRate, "Write the file at R whole hertz (8000 to 96000), resampled")
            ->option_text("R")
            ->check(CLI::Range(8000, 96000));
    command
        ->add_flag("--no-resample", isUnresampled,
                   "Keep the points as they are, at the nearest of the four rates in hertz, whatever pitch "
                   "that plays at")
        ->excludes(rateOption);
    using Orbilex::Multimedia::WaveBitDepth;
    command
        ->add_option("--bits", bitDepth,
                     "The sample format: 16 or 24 (integers, limited to full scale) or 32f (float, the "
                     "default)")
        ->transform(CLI::CheckedTransformer(std::map<std::string, WaveBitDepth>{
            {"16", WaveBitDepth::Integer16}, {"24", WaveBitDepth::Integer24}, {"32f", WaveBitDepth::Float32}}));
}

ExitStatus ExportCommand::Export()
{
    Document& document = session.Open(folder);
    document.SelectSample(sampleNumber);
    document.GetInteraction().SetFileToSave(Session::ToPath(fileName));
    using Core::DataModels::ExportRate;
    auto& viewModel = document.GetViewModel();
    // Every export says its rate and format, so that in the shell one export's options never reach the next.
    viewModel.SetExportRate(isUnresampled ? ExportRate::Unresampled()
                            : exportRate  ? ExportRate::Given(*exportRate)
                                          : ExportRate::Standard());
    viewModel.GetMainDataModel().SetExportBitDepth(bitDepth);
    Document::Execute(viewModel.GetExportSampleCommand(), L"no sample is selected");
    return ExitStatus::Success;
}

} // namespace Velmora::Cli
