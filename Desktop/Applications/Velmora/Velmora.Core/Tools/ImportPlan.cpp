/*
 * Works out, before anything is added, which files can become samples and whether together they
 * fit in the free sample memory. The constructor gives each file an entry, in the given order, and
 * sums the bytes of the usable ones; Fits then compares that sum with the free space.
 */
#include "Tools/ImportPlan.h"

#include <algorithm>

#include "DataModels/ImageFormat.h"

namespace Velmora::Core::Tools
{
namespace
{

// The data area of "SAMPLE.IMG", before its four trailer bytes.
constexpr std::uint64_t SampleMemorySize = DataModels::ImageFormat::DataAreaSize;

// The first problem found is the one reported, and an empty text means that there is none.
stdext::tstring FindProblem(const ImportPlan::File& file)
{
    if (!file.readProblem.empty())
    {
        return file.readProblem;
    }
    if (file.channelCount < 1 || file.channelCount > 2)
    {
        return std::to_wstring(file.channelCount) + L" channels: only mono and stereo files can be added";
    }
    if (file.pointCount == 0)
    {
        return L"no sample points";
    }
    // This refuses only a file that is too long by itself; files that are too long together show
    // up in Fits.
    if (file.pointCount > SampleMemorySize)
    {
        return L"longer than the whole sample memory";
    }
    return {};
}

} // namespace

// The minimum keeps the unsigned subtraction from wrapping: data larger than the area leaves 0
// bytes free.
ImportPlan::ImportPlan(std::span<const File> files, std::uint64_t actualSampleDataSize)
    : freeByteCount(SampleMemorySize - std::min(actualSampleDataSize, SampleMemorySize))
{
    for (const File& file : files)
    {
        // A refused file keeps its entry with zero samples and bytes, and adds nothing to the
        // total.
        Entry entry{file.fileName, file.pointCount, 0, 0, FindProblem(file)};
        if (entry.problem.empty())
        {
            entry.sampleCount = file.channelCount;
            entry.byteCount = CountBytes(file);
            totalByteCount += entry.byteCount;
        }
        entries.push_back(std::move(entry));
    }
}

// One refused file is enough for a negative answer, even when the others would fit.
bool ImportPlan::Fits() const
{
    return totalByteCount <= freeByteCount &&
           std::all_of(entries.begin(), entries.end(),
                       [](const Entry& entry) { return entry.problem.empty(); });
}

} // namespace Velmora::Core::Tools
