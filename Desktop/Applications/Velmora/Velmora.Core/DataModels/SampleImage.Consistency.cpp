/*
 * Checks that the header's counts, the index runs, the sample addresses and the sample ids agree,
 * and describes the first fault found as text, where an empty string means none. The searches take
 * their bounds from the lists, not from the header's counts, so a wrong count cannot lead them
 * outside a list. CheckConsistency reports to a caller, while the Require methods throw, for code
 * that is about to rely on the image.
 */
#include "DataModels/SampleImage.h"

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

using stdext::to_tstring;

stdext::tstring Number(std::size_t value)
{
    return to_tstring(static_cast<std::uint32_t>(value));
}

stdext::tstring CountFault(const wchar_t* field, std::uint32_t count, const wchar_t* records,
                           std::size_t size)
{
    if (count == size)
    {
        return {};
    }
    return L"The header's " + stdext::tstring(field) + L" is " + to_tstring(count) +
           L", but the image holds " + Number(size) + L" " + records + L".";
}

// Index records from start up to but not including end; the multisample's number is kept because
// sorting loses its position.
struct Run
{
    int start;
    int end;
    std::size_t multisample;
};

} // namespace

stdext::tstring SampleImage::CheckConsistency() const
{
    const stdext::tstring fault = CheckStructure();
    // Sample ids are not part of the structure, so RequireSoundStructure accepts a zone that
    // refers to an absent sample; Import turns such an id into -1.
    return fault.empty() ? FindSampleIdFault() : fault;
}

stdext::tstring SampleImage::CheckStructure() const
{
    // The braced list runs all three searches before the loop starts, so each must cope with the
    // faults the others look for; the order only decides which one is reported.
    for (const stdext::tstring& fault : {FindCountFault(), FindRunFault(), FindAddressFault()})
    {
        if (!fault.empty())
        {
            return fault;
        }
    }
    return {};
}

stdext::tstring SampleImage::FindCountFault() const
{
    stdext::tstring fault = CountFault(L"MultisampleCount", header.GetMultisampleCount(),
                                       L"multisample records", multisamples.size());
    if (fault.empty())
    {
        fault = CountFault(L"IndexCount", header.GetIndexCount(), L"index records", indices.size());
    }
    if (fault.empty())
    {
        fault = CountFault(L"SampleCount", header.GetSampleCount(), L"sample records", samples.size());
    }
    return fault;
}

stdext::tstring SampleImage::FindRunFault() const
{
    std::vector<Run> runs;
    for (std::size_t k = 0; k < multisamples.size(); ++k)
    {
        const Multisample& multisample = *multisamples[k];
        const int start = multisample.GetStartIndex();
        const int end = start + multisample.GetIndexCount();
        // The end is exclusive: a start of 10 and a count of 5 give 15, which fits 15 records but
        // not 14. An empty run is held to this too.
        if (static_cast<std::size_t>(end) > indices.size())
        {
            return L"Multisample " + Number(k) + L" owns index records " + to_tstring(start) + L" to " +
                   to_tstring(end - 1) + L", beyond the " + Number(indices.size()) + L" index records.";
        }
        // An empty run shares nothing, yet one starting at 5 inside a run from 3 to 8 would look
        // like an overlap below.
        if (end > start)
        {
            runs.push_back({start, end, k});
        }
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < runs.size(); ++i)
    {
        // With the runs sorted by start and none empty, any overlap also shows between two
        // neighbours. Runs 0 to 4 and 3 to 6 share record 3, the later start.
        if (runs[i].start < runs[i - 1].end)
        {
            return L"Multisamples " + Number(std::min(runs[i - 1].multisample, runs[i].multisample)) +
                   L" and " + Number(std::max(runs[i - 1].multisample, runs[i].multisample)) +
                   L" share index record " + to_tstring(runs[i].start) + L".";
        }
    }
    return {};
}

stdext::tstring SampleImage::FindSampleIdFault() const
{
    for (std::size_t i = 0; i < indices.size(); ++i)
    {
        const int sampleId = indices[i]->GetSampleId();
        // -1 stands for no sample and is valid.
        if (sampleId < -1 || sampleId >= static_cast<int>(samples.size()))
        {
            return L"Index record " + Number(i) + L" refers to sample " + to_tstring(sampleId) +
                   L", but there are " + Number(samples.size()) + L" sample records.";
        }
    }
    return {};
}

stdext::tstring SampleImage::FindAddressFault() const
{
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const Sample& sample = *samples[i];
        // The end address is the last point, so equal addresses are a valid sample of one point.
        if (sample.GetStartAddress() > sample.GetEndAddress())
        {
            return L"Sample " + Number(i) + L" starts at " + to_tstring(sample.GetStartAddress()) +
                   L", after its end at " + to_tstring(sample.GetEndAddress()) + L".";
        }
        if (sample.GetEndAddress() > AddressLimit)
        {
            return L"Sample " + Number(i) + L" ends at " + to_tstring(sample.GetEndAddress()) +
                   L", beyond the data area, which ends at " + to_tstring(AddressLimit) + L".";
        }
    }
    return {};
}

void SampleImage::RequireCountsMatchLists() const
{
    _ThrowIfFalse(FindCountFault().empty());
}

void SampleImage::RequireRunInsideIndices(int multisampleId) const
{
    // The id is not checked here; GetEditableRun does that before it calls this.
    const Multisample& multisample = *multisamples[multisampleId];
    const auto end = static_cast<std::size_t>(multisample.GetStartIndex() + multisample.GetIndexCount());
    _ThrowIfFalse(end <= indices.size());
}

void SampleImage::RequireSamplesInsideData() const
{
    _ThrowIfFalse(FindAddressFault().empty());
}

void SampleImage::RequireSoundStructure() const
{
    _ThrowIfFalse(CheckStructure().empty());
}

} // namespace Velmora::Core::DataModels
