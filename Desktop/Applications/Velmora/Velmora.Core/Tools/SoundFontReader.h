#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Orbilex/Core/tstring.h"
#include "Tools/InstrumentDescription.h"
#include "Tools/SoundFontFormat.h"

namespace Velmora::Core::Tools
{

// A SoundFont 2 file, read through the RIFF layer. The constructor reads its structure and every table of
// its "pdta" list and checks each size and each index against what holds it, so that a damaged file is
// refused there, with a message naming the chunk; the points are read only when a region needs them.
class SoundFontReader
{
public:
    struct Preset
    {
        int bank;
        int program;
        stdext::tstring name;
    };

    // Raises PresentationComException (E_FAIL) for a file that is no SoundFont 2 file or is damaged, and
    // the file's own error when it cannot be opened.
    explicit SoundFontReader(const stdext::tstring& path);

    // In the file's order, without its terminal record.
    const std::vector<Preset>& GetPresets() const { return presets; }
    // The preset's regions: one per pair of preset and instrument zone whose ranges meet, a linked or
    // panned left and right pair of the same length as one stereo region. Generators and modulators that
    // no region can say are warned of, by name and with the zones that use them.
    InstrumentDescription Describe(std::size_t presetIndex) const;

private:
    using Format = SoundFontFormat;

    // Refuses indices that point beyond their tables and zones out of order.
    void CheckIndices() const;
    // The points of a sample, or of a left and a right sample of the same length as one stereo recording.
    std::shared_ptr<const InstrumentDescription::Recording>
    MakeRecording(std::size_t left, std::optional<std::size_t> right) const;

    stdext::tstring path;
    std::vector<Preset> presets;
    std::vector<Format::PresetHeader> presetHeaders;
    std::vector<Format::Bag> presetBags;
    std::vector<Format::Modulator> presetModulators;
    std::vector<Format::GeneratorRecord> presetGenerators;
    std::vector<Format::InstrumentHeader> instruments;
    std::vector<Format::Bag> instrumentBags;
    std::vector<Format::Modulator> instrumentModulators;
    std::vector<Format::GeneratorRecord> instrumentGenerators;
    std::vector<Format::SampleHeader> sampleHeaders;
    // Where the 16-bit points and their low bytes lie in the file; the low bytes are optional.
    std::int64_t pointsPosition = 0;
    std::uint64_t pointCount = 0;
    std::int64_t lowBytesPosition = -1;
};

} // namespace Velmora::Core::Tools
