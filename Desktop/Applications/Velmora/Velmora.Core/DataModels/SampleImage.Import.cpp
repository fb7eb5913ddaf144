/*
 * Appends chosen samples and multisamples of another image to this one. After the checks, each
 * chosen sample is inserted at the end of the list and its new position noted in a map. Each
 * chosen multisample then gets a copy of its index records, whose sample ids are translated
 * through that map. Samples already here keep their ids, since nothing is inserted before them.
 */
#include "DataModels/SampleImage.h"

#include "DataModels/SampleImageLocations.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{

// Samples first, so that the imported zones can be pointed at their new positions. A zone whose
// sample was not imported gets no sample rather than an unrelated one of this image.
void SampleImage::Import(const SampleImage& sampleImage, const std::vector<bool>& multisampleCheckList,
                         const std::vector<bool>& sampleCheckList)
{
    // The loops below use a position in a check list as a position in the source's list, so both
    // sizes must match.
    _ThrowIfFalse(multisampleCheckList.size() == sampleImage.multisamples.size(),
                  SampleImageLocations::ImportMultisampleCheckList);
    _ThrowIfFalse(sampleCheckList.size() == sampleImage.samples.size(),
                  SampleImageLocations::ImportSampleCheckList);
    // Importing from itself would read the lists and the data it is appending to.
    _ThrowIfTrue(&sampleImage == this);
    // The source's addresses and runs are used as offsets below, so its whole structure must hold;
    // of this image only the counts are checked here.
    sampleImage.RequireSoundStructure();
    RequireCountsMatchLists();
    RequireImportFits(sampleImage, multisampleCheckList, sampleCheckList);

    // With 5 samples here and the second and third of three chosen, the map becomes -1, 5, 6.
    std::vector<int> sampleMap(sampleImage.samples.size(), -1);
    for (std::size_t i = 0; i < sampleCheckList.size(); ++i)
    {
        if (sampleCheckList[i])
        {
            const Sample& sample = *sampleImage.samples[i];
            const auto data = sampleImage.GetSampleData().begin();
            const auto newId = static_cast<int>(samples.size());
            sampleMap[i] = newId;
            // The end address is inclusive, hence the + 1: a sample from 100 to 199 passes 100
            // bytes.
            InsertSample(sample, data + sample.GetStartAddress(), data + sample.GetEndAddress() + 1, newId);
        }
    }
    for (std::size_t m = 0; m < multisampleCheckList.size(); ++m)
    {
        if (multisampleCheckList[m])
        {
            ImportMultisample(sampleImage, *sampleImage.multisamples[m], sampleMap);
        }
    }
}

void SampleImage::ImportMultisample(const SampleImage& source, const Multisample& multisample,
                                    const std::vector<int>& sampleMap)
{
    const auto position = static_cast<int>(multisamples.size());
    InsertMultisample(position);
    Multisample& imported = *multisamples[position];
    imported.StoreOffsetCount(multisample.GetOffsetCount());
    imported.SetName(multisample.GetName());
    CopyIndices(position, source.indices, multisample.GetStartIndex(), multisample.GetIndexCount());
    for (int j = 0; j < multisample.GetIndexCount(); ++j)
    {
        // The new run still carries the source's sample ids at this point, so each is replaced
        // exactly once.
        Index& index = *indices[imported.GetStartIndex() + j];
        const int oldId = index.GetSampleId();
        // An id of -1 or one beyond the source's samples, which the structure check lets through,
        // must not be used to read the map.
        const bool known = oldId >= 0 && static_cast<std::size_t>(oldId) < sampleMap.size();
        index.SetSampleId(known ? sampleMap[oldId] : -1);
    }
}

// Every limit is checked before the first change, so that an import either happens whole or not at all.
void SampleImage::RequireImportFits(const SampleImage& source, const std::vector<bool>& multisampleCheckList,
                                    const std::vector<bool>& sampleCheckList) const
{
    int sampleCount = 0;
    std::int64_t dataSize = 0;
    for (std::size_t i = 0; i < sampleCheckList.size(); ++i)
    {
        if (sampleCheckList[i])
        {
            const Sample& sample = *source.samples[i];
            ++sampleCount;
            // Samples that share data are counted in full each time, as each is inserted with its
            // own bytes; the sum is 64 bits wide because it may exceed the data area many times
            // over.
            dataSize += std::int64_t{sample.GetEndAddress()} - sample.GetStartAddress() + 1;
        }
    }
    RequireSampleRoom(sampleCount, static_cast<int>(samples.size()));
    _ThrowIfFalse(dataSize <= std::int64_t{DataAreaSize} - actualSampleDataSize);

    std::vector<int> runLengths;
    for (std::size_t m = 0; m < multisampleCheckList.size(); ++m)
    {
        if (multisampleCheckList[m])
        {
            // The lengths are gathered first so that the chosen runs are judged together, not one
            // at a time.
            runLengths.push_back(source.multisamples[m]->GetIndexCount());
        }
    }
    RequireAppendableRuns(runLengths);
}

} // namespace Velmora::Core::DataModels
