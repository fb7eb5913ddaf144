#pragma once

#include <functional>
#include <string>

#include "CommandRegistrar.h"

namespace Velmora::Cli
{

// devices, play and play-key: the audio output devices, and the audition of a sample or of a key of a
// multisample on one of them or into a WAVE file.
class AudioCommands
{
public:
    explicit AudioCommands(CommandRegistrar& registrar);

private:
    using Action = std::function<void()>;

    // A key is held this long unless told otherwise, at this velocity.
    static constexpr double DefaultKeySeconds = 2.0;
    static constexpr int DefaultVelocity = 100;

    void AddOutputOptions(CLI::App* command);
    ExitStatus Devices();
    ExitStatus Play();
    ExitStatus PlayKey();
    // The device of --device, or the selected one; refused when there is none.
    void SelectDevice(Document& document) const;
    // Starts the sound, waits for the time given drawing the progress, and stops it, with playback
    // switched on for as long.
    void Audition(Document& document, const std::string& title, double seconds, const Action& start,
                  const Action& stop) const;
    // Starts the sound, writes what the device would get over the time given to renderFile instead, and
    // stops it, also when writing fails.
    void Render(Core::DataModels::MainDataModel& model, double seconds, const Action& start,
                const Action& stop) const;
    void WriteRendering(Core::DataModels::MainDataModel& model, double seconds) const;
    double DefaultSeconds(const Document::SampleViewModel& sample) const;

    Session& session;
    std::string folder;
    int sampleNumber = -1;
    std::string from = "Start";
    int deviceNumber = -1;
    double seconds = -1.0;
    std::string renderFile;
    int multisampleNumber = -1;
    std::string keyText;
    double keySeconds = DefaultKeySeconds;
    int velocity = DefaultVelocity;
};

} // namespace Velmora::Cli
