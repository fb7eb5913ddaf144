#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CommandRegistrar.h"
#include "DataModels/SampleExport.h"
#include "Orbilex/Core/Stream.h"

namespace Velmora::Cli
{

// export: a sample, a stereo pair or every zone of a multisample as WAVE files that play at their pitch.
// Outside the shell it reads "META.IMG" and the bytes of the samples it writes, nothing more.
class ExportCommand
{
public:
    explicit ExportCommand(CommandRegistrar& registrar);

private:
    using SampleImage = Core::DataModels::SampleImage;

    ExitStatus Export();
    ExitStatus ExportFrom(const SampleImage& image, Orbilex::Core::Stream& data) const;
    ExitStatus ExportMultisample(const SampleImage& image, Orbilex::Core::Stream& data) const;
    // The sample, or with --stereo its left and right sides.
    std::vector<int> SidesOf(const SampleImage& image, int sampleNumber) const;
    // Writes the file, to standard output for "-"; key: the smpl chunk's unity note, when given.
    void WriteFile(const SampleImage& image, Orbilex::Core::Stream& data, const std::vector<int>& sampleIds,
                   const std::string& path, std::optional<int> key) const;

    Session& session;
    std::string folder;
    std::vector<std::string> targets;
    std::optional<std::int32_t> exportRate;
    bool isUnresampled = false;
    std::string bits = "32f";
    bool isAsPlayed = false;
    bool isStereo = false;
    std::optional<int> multisampleNumber;
};

} // namespace Velmora::Cli
