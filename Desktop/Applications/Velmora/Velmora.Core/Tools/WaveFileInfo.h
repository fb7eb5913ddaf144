#pragma once

#include <cstdint>
#include <optional>

#include "DataModels/WaveLayout.h"
#include "Orbilex/Core/tstring.h"
#include "Tools/ImportPlan.h"
#include "Tools/KeyMap.h"

namespace Velmora::Core::Tools
{

// What the shells need to know of a WAVE file before they add it: its size and channels, the points
// that the settings keep and where they loop for the import plan, and its original key for a key map.
class WaveFileInfo
{
public:
    enum class KeySource
    {
        None,
        FileName,
        SamplerChunk,
        InstrumentChunk,
    };

    // Reads the file's format, size and sampler chunks, and its key: from the note name in the file name
    // (NoteName::FromFileName), or else the unity note of its "inst" or "smpl" chunk. Its points are
    // read only when the settings trim. A file that cannot be opened or read as WAVE raises the file's or
    // the WAVE reader's error.
    explicit WaveFileInfo(const stdext::tstring& path, const DataModels::WaveImportSettings& settings = {});

    const stdext::tstring& GetPath() const { return path; }
    std::int32_t GetSamplingRate() const { return samplingRate; }
    int GetChannelCount() const { return channelCount; }
    // The whole frames that the file really holds.
    std::uint64_t GetPointCount() const { return pointCount; }
    const DataModels::WaveLayout& GetLayout() const { return layout; }
    std::optional<int> GetOriginalKey() const { return originalKey; }
    KeySource GetKeySource() const { return keySource; }

    KeyMap::File GetKeyMapFile() const { return {path, originalKey, channelCount}; }
    ImportPlan::File GetImportPlanFile() const { return {path, layout.GetStoredPointCount(), channelCount}; }

private:
    stdext::tstring path;
    std::int32_t samplingRate = 0;
    int channelCount = 0;
    std::uint64_t pointCount = 0;
    DataModels::WaveLayout layout;
    std::optional<int> originalKey;
    KeySource keySource = KeySource::None;
};

} // namespace Velmora::Core::Tools
