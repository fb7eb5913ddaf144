#pragma once

#include <string>

#include "CommandRegistrar.h"

namespace Velmora::Cli
{

// devices and play: the audio output devices and the audition of a sample on one of them.
class AudioCommands
{
public:
    explicit AudioCommands(CommandRegistrar& registrar);

private:
    ExitStatus Devices();
    ExitStatus Play();
    // Plays for the time given, drawing the progress, with playback switched on for as long.
    void Audition(Document& document, Document::SampleViewModel& sample, double seconds) const;
    // Writes what the device would get over the time given to renderFile instead.
    void Render(Document& document, const Document::SampleViewModel& sample, double seconds) const;
    void WriteRendering(Core::DataModels::MainDataModel& model, double seconds) const;
    double DefaultSeconds(const Document::SampleViewModel& sample) const;

    Session& session;
    std::string folder;
    int sampleNumber = -1;
    std::string from = "Start";
    int deviceNumber = -1;
    double seconds = -1.0;
    std::string renderFile;
};

} // namespace Velmora::Cli
