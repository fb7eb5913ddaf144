#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::Tools
{

// What adding WAVE files would take from the sample memory, worked out before anything is added:
// every point takes one companded byte, and a stereo file makes two samples of its length.
class ImportPlan
{
public:
    struct File
    {
        stdext::tstring fileName;
        std::uint64_t pointCount;
        int channelCount;
        // Why the file could not be read, when it could not: its entry then shows this as its problem.
        stdext::tstring readProblem = {};
    };

    struct Entry
    {
        stdext::tstring fileName;
        std::uint64_t pointCount;
        // One per channel; 0 for a file that cannot be added.
        int sampleCount;
        std::uint64_t byteCount;
        // Why the file cannot be added (it cannot be read, no points, more than two channels, longer
        // than the whole memory); empty when it can. Such a file counts no bytes.
        stdext::tstring problem;
    };

    ImportPlan(std::span<const File> files, std::uint64_t actualSampleDataSize);

    // The bytes that a file that can be added takes.
    static std::uint64_t CountBytes(const File& file)
    {
        return file.pointCount * static_cast<unsigned>(file.channelCount);
    }

    const std::vector<Entry>& GetEntries() const { return entries; }
    std::uint64_t GetTotalByteCount() const { return totalByteCount; }
    // 16,777,212 less the actual data size; 0 when that is already all used.
    std::uint64_t GetFreeByteCount() const { return freeByteCount; }
    // Every file can be added and all of them fit into the free memory together.
    bool Fits() const;

private:
    std::vector<Entry> entries;
    std::uint64_t totalByteCount = 0;
    std::uint64_t freeByteCount;
};

} // namespace Velmora::Core::Tools
