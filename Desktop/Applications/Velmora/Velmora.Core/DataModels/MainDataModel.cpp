/*
 * Keeps a sample image, the decoded values of one requested sample and the playback of a sample in
 * step with each other. Operations that touch sample records or sample bytes run through
 * ChangeSamples, which settles the decoded values and playback whether or not the operation
 * throws. Decoding is lazy: DecodeSampleData only notes what is wanted, and the first read decodes
 * into a spare buffer and swaps it with the one the player holds. Settings are plain fields whose
 * setters report whether anything changed.
 */
#include "DataModels/MainDataModel.h"

#include <algorithm>
#include <utility>

#include "DataModels/SamplePlayer.h"
#include "History/SaveHistory.h"
#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{

MainDataModel::MainDataModel(const Orbilex::Multimedia::AudioBackend& audioBackend)
    : player(std::make_unique<SamplePlayer>(audioBackend))
{
}

// Defined here, not in the header, because the unique_ptr must see the complete SamplePlayer to
// delete it, and the header only forward-declares that class.
MainDataModel::~MainDataModel() = default;

SampleImage::MetaImageHeader& MainDataModel::GetMetaImageHeader()
{
    return sampleImage.GetMetaImageHeader();
}

const SampleImage::MultisampleList& MainDataModel::GetMultisamples() const
{
    return sampleImage.GetMultisamples();
}

const SampleImage::IndexList& MainDataModel::GetIndices() const
{
    return sampleImage.GetIndices();
}

const SampleImage::SampleList& MainDataModel::GetSamples() const
{
    return sampleImage.GetSamples();
}

std::uint32_t MainDataModel::GetActualSampleDataSize() const
{
    return sampleImage.GetActualSampleDataSize();
}

void MainDataModel::Clear()
{
    ChangeSamples([this] { sampleImage.Clear(); }, true);
}

void MainDataModel::Load(const stdext::tstring& path)
{
    // A load that throws drops the decoded values too, so a partly replaced image is never read
    // through values made from the old one.
    ChangeSamples([&] { defersSampleData ? sampleImage.LoadDeferringData(path) : sampleImage.Load(path); }, true);
}

void MainDataModel::Adopt(SampleImage& loaded)
{
    ChangeSamples([&] { sampleImage.Swap(loaded); }, true);
}

void MainDataModel::RestoreState(const std::function<void(SampleImage&)>& restore)
{
    ChangeSamples([&] { restore(sampleImage); }, true);
}

void MainDataModel::Save(const stdext::tstring& path) const
{
    // Begin must run before the image is written, while the files being replaced still exist. If
    // Save throws, Commit is skipped and the generation is left uncommitted. Without a history,
    // Commit runs on a default-made Pending.
    History::SaveHistory::Pending generation =
        saveHistory ? saveHistory->Begin(path, sampleImage) : History::SaveHistory::Pending();
    sampleImage.Save(path);
    generation.Commit();
}

void MainDataModel::SetSaveHistory(std::shared_ptr<History::SaveHistory> history)
{
    saveHistory = std::move(history);
}

void MainDataModel::Import(const SampleImage& source, const std::vector<bool>& multisampleCheckList,
                           const std::vector<bool>& sampleCheckList)
{
    // Passing false keeps the decoded values and any pending request; only playback is refreshed.
    ChangeSamples([&] { sampleImage.Import(source, multisampleCheckList, sampleCheckList); }, false);
}

void MainDataModel::InsertMultisample(int multisamplePosition)
{
    // The multisample and index edits bypass ChangeSamples, so they affect neither the decoded
    // values nor playback.
    sampleImage.InsertMultisample(multisamplePosition);
}

void MainDataModel::RemoveMultisample(int multisampleId)
{
    sampleImage.RemoveMultisample(multisampleId);
}

void MainDataModel::MoveMultisample(int multisampleId, int multisamplePosition)
{
    sampleImage.MoveMultisample(multisampleId, multisamplePosition);
}

void MainDataModel::CopyMultisample(int multisampleId, int multisamplePosition)
{
    sampleImage.CopyMultisample(multisampleId, multisamplePosition);
}

void MainDataModel::InsertIndex(int multisampleId, int indexPosition)
{
    sampleImage.InsertIndex(multisampleId, indexPosition);
}

void MainDataModel::RemoveIndex(int multisampleId, int indexId)
{
    sampleImage.RemoveIndex(multisampleId, indexId);
}

void MainDataModel::MoveIndex(int multisampleId, int indexId, int indexPosition)
{
    sampleImage.MoveIndex(multisampleId, indexId, indexPosition);
}

void MainDataModel::CheckIndices(int multisampleId) const
{
    sampleImage.CheckIndices(multisampleId);
}

void MainDataModel::RemoveSample(int sampleId)
{
    ChangeSamples([&] { sampleImage.RemoveSample(sampleId); }, false);
}

void MainDataModel::MoveSample(int sampleId, int samplePosition)
{
    ChangeSamples([&] { sampleImage.MoveSample(sampleId, samplePosition); }, false);
}

void MainDataModel::CopySample(int sampleId, int samplePosition)
{
    ChangeSamples([&] { sampleImage.CopySample(sampleId, samplePosition); }, false);
}

void MainDataModel::OptimizeSamples()
{
    // A compaction that moves no data leaves the decoded values as they are, also when it fails.
    const std::uint64_t revision = sampleImage.GetSampleDataRevision();
    const auto dropIfMoved = [&]
    {
        if (sampleImage.GetSampleDataRevision() != revision)
        {
            DropDecodedSampleData();
        }
    };
    try
    {
        // False, because whether to drop depends on the revision, which is known only once the
        // compaction has ended. Playback has therefore been refreshed before dropIfMoved runs.
        ChangeSamples([this] { sampleImage.OptimizeSamples(); }, false);
    }
    catch (...)
    {
        // A compaction that throws part way may already have moved bytes, so the revision is
        // compared on this path as well.
        dropIfMoved();
        throw;
    }
    dropIfMoved();
}

void MainDataModel::ReplaceSampleData(std::uint32_t address, std::span<const std::uint8_t> bytes)
{
    // The first test keeps the subtraction from wrapping, and comparing with the remaining room
    // avoids an address plus size that could overflow. With 16 bytes left, 16 pass and 17 are
    // refused; at the very end only an empty span passes. The check stands outside ChangeSamples,
    // so a refused write leaves the decoded values alone.
    _ThrowIfFalse(address <= SampleImage::DataAreaSize && bytes.size() <= SampleImage::DataAreaSize - address);
    ChangeSamples([&] { std::copy(bytes.begin(), bytes.end(), sampleImage.GetSampleData().begin() + address); },
                  true);
}

void MainDataModel::SeparateSampleData(int sampleId)
{
    ChangeSamples([&] { sampleImage.SeparateSampleData(sampleId); }, true);
}

void MainDataModel::DecodeSampleData(int sampleId, std::uint32_t startAddress, std::uint32_t endAddress)
{
    // An id outside the list names no record; like a negative one, it records the range only.
    const SampleImage::SampleList& samples = sampleImage.GetSamples();
    const bool isSample = sampleId >= 0 && static_cast<std::size_t>(sampleId) < samples.size();
    const auto filterCoefficient1 =
        static_cast<std::int16_t>(isSample ? samples[sampleId]->GetFilterCoefficient1() : 0);
    const auto filterCoefficient2 =
        static_cast<std::int16_t>(isSample ? samples[sampleId]->GetFilterCoefficient2() : 0);
    // A repeated request leaves things as they are, whether its values are already made or still
    // pending.
    if (HoldsDecodedSampleData(sampleId, filterCoefficient1, filterCoefficient2, startAddress, endAddress))
    {
        return;
    }
    // The values are made when something first reads them: a selection that nobody looks at or plays
    // (a command line's edit, a compaction that re-selects) costs no memory of 4 bytes a point.
    decodedSampleId = sampleId;
    decodedFilterCoefficient1 = filterCoefficient1;
    decodedFilterCoefficient2 = filterCoefficient2;
    firstDecodedAddress = startAddress;
    lastDecodedAddress = endAddress;
    if (isSample)
    {
        // Overwrites a request that nothing has read yet, so only the latest one is ever decoded.
        pendingDecoding = PendingDecoding{filterCoefficient1, filterCoefficient2, startAddress, endAddress};
        // Must come before the new values are made: the player plays from the buffer that the
        // decoding replaces, and another sample would otherwise run on into values that are not
        // its own.
        StopPlayingSampleUnless(sampleId);
        // A sample that goes on playing through a new range plays the new values at once.
        if (player->GetPlayingSampleId() == sampleId)
        {
            MakePendingDecodedValues();
        }
    }
}

void MainDataModel::MakePendingDecodedValues() const
{
    if (!pendingDecoding)
    {
        return;
    }
    // The request is cleared only after the swap. If making the buffer or decoding throws, the
    // player keeps its older values and the next read tries again.
    DecodeIntoSpareValues(pendingDecoding->filterCoefficient1, pendingDecoding->filterCoefficient2,
                          pendingDecoding->startAddress, pendingDecoding->endAddress);
    ReplaceDecodedValues(spareDecodedValues);
    pendingDecoding.reset();
}

// Clamped, not refused: a damaged loaded record still shows the part of its data that exists, and a
// range that starts beyond its end or beyond the data area decodes no values at all.
void MainDataModel::DecodeIntoSpareValues(std::int16_t filterCoefficient1, std::int16_t filterCoefficient2,
                                          std::uint32_t startAddress, std::uint32_t endAddress) const
{
    // AddressLimit is the last valid address, not one past it, and both ends of the range are
    // included. A request from 100 to 103 gives 103 - 100 + 1 = 4 values, read from data + 100 up
    // to but not including data + 104; equal ends give one value.
    const bool hasValues = startAddress <= endAddress && startAddress <= SampleImage::AddressLimit;
    const std::uint32_t lastAddress = std::min(endAddress, SampleImage::AddressLimit);
    // With no values the spare becomes empty and is still swapped in, so reads return 0.0 instead
    // of values from an earlier request.
    SizeSpareDecodedValues(hasValues ? lastAddress - startAddress + 1 : 0);
    if (hasValues)
    {
        const auto data = sampleImage.GetSampleData().cbegin();
        sampleImage.DecodeSampleData(filterCoefficient1, filterCoefficient2, data + startAddress,
                                     data + lastAddress + 1, spareDecodedValues.begin());
    }
}

double MainDataModel::GetDecodedSampleData(int address) const
{
    // Has to precede the use of the player's values, since it may swap their buffer.
    MakePendingDecodedValues();
    const std::vector<float>& decodedValues = player->GetValues();
    // Widened to 64 bits before subtracting, because int minus uint32_t would wrap: address 90
    // with a first address of 100 gives -10 here.
    const std::int64_t position = static_cast<std::int64_t>(address) - firstDecodedAddress;
    // The size test is needed besides the range test, as the recorded end is the requested one,
    // while clamping may have made fewer values or none.
    if (position < 0 || address > static_cast<std::int64_t>(lastDecodedAddress) ||
        position >= static_cast<std::int64_t>(decodedValues.size()))
    {
        return 0.0;
    }
    return decodedValues[static_cast<std::size_t>(position)];
}

double MainDataModel::GetEncodedSampleData(int address) const
{
    if (address < 0 || static_cast<std::size_t>(address) >= SampleImage::SampleDataSize)
    {
        return 0.0;
    }
    return sampleImage.GetLinearSampleData(static_cast<std::uint32_t>(address));
}

bool MainDataModel::IsAutoNormalizationEnabled() const
{
    return isAutoNormalizationEnabled;
}

bool MainDataModel::SetAutoNormalizationEnabled(bool value)
{
    if (value == isAutoNormalizationEnabled)
    {
        return false;
    }
    // Leaves areSidesLinked alone, so switching back on restores the earlier mode.
    isAutoNormalizationEnabled = value;
    return true;
}

NormalizationMode MainDataModel::GetNormalizationMode() const
{
    if (!isAutoNormalizationEnabled)
    {
        return NormalizationMode::Off;
    }
    return areSidesLinked ? NormalizationMode::Linked : NormalizationMode::Separate;
}

bool MainDataModel::SetNormalizationMode(NormalizationMode value)
{
    // Compares with the derived mode, so setting Off while already off counts as no change,
    // whichever way the sides are linked.
    if (value == GetNormalizationMode())
    {
        return false;
    }
    isAutoNormalizationEnabled = value != NormalizationMode::Off;
    // Off does not touch the link flag: after Linked and then Off,
    // SetAutoNormalizationEnabled(true) brings back Linked.
    if (isAutoNormalizationEnabled)
    {
        areSidesLinked = value == NormalizationMode::Linked;
    }
    return true;
}

bool MainDataModel::SetWaveImportSettings(const WaveImportSettings& value)
{
    if (value == waveImportSettings)
    {
        return false;
    }
    waveImportSettings = value;
    return true;
}

bool MainDataModel::SetExportRate(const ExportRate& value)
{
    if (value == exportRate)
    {
        return false;
    }
    exportRate = value;
    return true;
}

bool MainDataModel::SetExportBitDepth(Orbilex::Multimedia::WaveBitDepth value)
{
    if (value == exportBitDepth)
    {
        return false;
    }
    exportBitDepth = value;
    return true;
}

bool MainDataModel::AreUnknownFieldsEnabled() const
{
    return !SampleImage::IsValidationCheckEnabled();
}

bool MainDataModel::SetUnknownFieldsEnabled(bool value)
{
    // The flag is inverted but the result is not: it is passed on as the image class returns it.
    return SampleImage::SetValidationCheckEnabled(!value);
}

bool MainDataModel::HoldsDecodedSampleData(int sampleId, std::int16_t filterCoefficient1,
                                           std::int16_t filterCoefficient2, std::uint32_t startAddress,
                                           std::uint32_t endAddress) const
{
    // Besides the sample bytes, the decoded values depend on just the coefficients and the range.
    // The bytes are not compared, so an operation that changes them must drop the decoded values,
    // or a repeated request would keep stale ones.
    return sampleId == decodedSampleId && filterCoefficient1 == decodedFilterCoefficient1 &&
           filterCoefficient2 == decodedFilterCoefficient2 && startAddress == firstDecodedAddress &&
           endAddress == lastDecodedAddress;
}

void MainDataModel::SettleSampleChange(bool dropsDecodedSampleData)
{
    if (dropsDecodedSampleData)
    {
        // Goes before the refresh, so that playback is refreshed with the old values already
        // swapped out of the player.
        DropDecodedSampleData();
    }
    RefreshSamplePlayback();
}

// Another image or compacted data: the memory of both buffers goes.
void MainDataModel::DropDecodedSampleData()
{
    spareDecodedValues = {};
    std::vector<float> none;
    // The swap hands the player's old buffer to the local vector, which frees it on return.
    ReplaceDecodedValues(none);
    // A request left pending would later decode its old range from the new data.
    pendingDecoding.reset();
    // No sample has the id -1, so the next request for a sample is decoded even if its range and
    // coefficients equal the former ones.
    decodedSampleId = -1;
    decodedFilterCoefficient1 = 0;
    decodedFilterCoefficient2 = 0;
    firstDecodedAddress = 0;
    lastDecodedAddress = 0;
}

// A spare too small is freed before a larger one is made, so that no more than two buffers ever exist
// at once, as when every decoding made a fresh one.
void MainDataModel::SizeSpareDecodedValues(std::size_t count) const
{
    if (spareDecodedValues.capacity() < count)
    {
        spareDecodedValues = {};
    }
    // Elements kept by the resize still hold older values until the decoder overwrites them.
    spareDecodedValues.resize(count);
}

// Once swapped out, the replaced values are no longer read and may be written again.
void MainDataModel::ReplaceDecodedValues(std::vector<float>& values) const
{
    // On return the caller's vector holds what the player had: the next spare after a decoding, or
    // memory about to be freed after a drop.
    player->SwapValues(values);
}

} // namespace Velmora::Core::DataModels
