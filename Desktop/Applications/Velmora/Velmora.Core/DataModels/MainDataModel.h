#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "DataModels/ExportRate.h"
#include "DataModels/ExportedSample.h"
#include "DataModels/NormalizationMode.h"
#include "DataModels/SampleImage.h"
#include "DataModels/WaveImportSettings.h"
#include "Orbilex/Core/tstring.h"
#include "Orbilex/Multimedia/WaveBitDepth.h"

namespace Orbilex::Multimedia
{
class AudioBackend;
} // namespace Orbilex::Multimedia

namespace Velmora::Core::History
{
class SaveHistory;
} // namespace Velmora::Core::History

namespace Velmora::Core::DataModels
{

class ImportedPoints;
class SamplePlayer;
class WaveLayout;

// The application's one data object: the sample image, the decoded data of the selected sample,
// the editing settings, WAVE import and export, and the audition of a sample on an audio device.
//
// Every operation runs on the user-interface thread. The selected device's render thread plays the
// decoded values inside the SamplePlayer; it reads neither the image nor its records, only a copy of
// the playing sample's fields that the user-interface thread refreshes.
class MainDataModel
{
public:
    // The devices come from the backend, which the program that makes the model chooses.
    explicit MainDataModel(const Orbilex::Multimedia::AudioBackend& audioBackend);
    MainDataModel(const MainDataModel&) = delete;
    MainDataModel& operator=(const MainDataModel&) = delete;
    ~MainDataModel();

    // The image's header and lists, as the image holds them.
    SampleImage::MetaImageHeader& GetMetaImageHeader();
    // For the queries that read a whole image (consistency, key-map lint, where-used).
    const SampleImage& GetSampleImage() const { return sampleImage; }
    const SampleImage::MultisampleList& GetMultisamples() const;
    const SampleImage::IndexList& GetIndices() const;
    const SampleImage::SampleList& GetSamples() const;
    std::uint32_t GetActualSampleDataSize() const;

    // Forwarded to the image. Clear, Load and an OptimizeSamples that moves data also drop the decoded
    // data, which no longer matches the image; every operation that changes the sample list keeps playback on the
    // record that plays (it stops when that record is gone).
    void Clear();
    void Load(const stdext::tstring& path);
    // Whether Load leaves the sample data in its file until something needs it (SampleImage::LoadDeferringData),
    // for a program that reads a pair, edits it and saves it at once; off by default, since a pair kept open
    // for long had better hold its data while its files may change.
    bool DefersSampleData() const { return defersSampleData; }
    void SetDefersSampleData(bool value) { defersSampleData = value; }
    // Takes over a loaded image as the document's (the model's previous image goes to `loaded`).
    void Adopt(SampleImage& loaded);
    // Lets the edit history put records and data back; the decoded data and playback follow as after any
    // other change of the samples.
    void RestoreState(const std::function<void(SampleImage&)>& restore);
    // With a save history given, each save keeps the pair it replaces as a generation of that history.
    void Save(const stdext::tstring& path) const;
    void SetSaveHistory(std::shared_ptr<History::SaveHistory> history);
    void Import(const SampleImage& source, const std::vector<bool>& multisampleCheckList,
                const std::vector<bool>& sampleCheckList);
    void InsertMultisample(int multisamplePosition);
    void RemoveMultisample(int multisampleId);
    void MoveMultisample(int multisampleId, int multisamplePosition);
    void CopyMultisample(int multisampleId, int multisamplePosition);
    void InsertIndex(int multisampleId, int indexPosition);
    void RemoveIndex(int multisampleId, int indexId);
    void MoveIndex(int multisampleId, int indexId, int indexPosition);
    void CheckIndices(int multisampleId) const;
    void RemoveSample(int sampleId);
    void MoveSample(int sampleId, int samplePosition);
    void CopySample(int sampleId, int samplePosition);
    void OptimizeSamples();
    // Writes the bytes over the sample data from the address on, as a tool made them.
    void ReplaceSampleData(std::uint32_t address, std::span<const std::uint8_t> bytes);
    void SeparateSampleData(int sampleId);

    // Describes the values of the sample's data from startAddress to endAddress through its emphasis
    // filter, which are decoded when first read or played (at once while the sample plays). A request
    // for the same sample, coefficients and range as the last one does nothing; a negative sampleId
    // records the range only. The range is clamped to the data area, and a range whose start lies
    // beyond its end or beyond the data area decodes no values.
    void DecodeSampleData(int sampleId, std::uint32_t startAddress, std::uint32_t endAddress);
    // The decoded value at a sample address, or 0.0 outside the decoded values.
    double GetDecodedSampleData(int address) const;
    // The stored value at a sample address, unfiltered, or 0.0 outside the sample-data buffer.
    double GetEncodedSampleData(int address) const;

    bool IsAutoNormalizationEnabled() const;
    // Off turns it off; on again, it scales in the mode it had.
    bool SetAutoNormalizationEnabled(bool value);
    // Separate by default; Off while normalisation is off.
    NormalizationMode GetNormalizationMode() const;
    bool SetNormalizationMode(NormalizationMode value);
    // The loop, trim and fades of the WAVE files that InsertSample adds.
    const WaveImportSettings& GetWaveImportSettings() const { return waveImportSettings; }
    bool SetWaveImportSettings(const WaveImportSettings& value);
    // The rate that ExportSample writes at.
    const ExportRate& GetExportRate() const { return exportRate; }
    bool SetExportRate(const ExportRate& value);
    // The sample format that ExportSample writes in: 32-bit float unless chosen.
    Orbilex::Multimedia::WaveBitDepth GetExportBitDepth() const { return exportBitDepth; }
    bool SetExportBitDepth(Orbilex::Multimedia::WaveBitDepth value);
    // The inverse of the image's class-wide validation flag, so it governs every image.
    bool AreUnknownFieldsEnabled() const;
    bool SetUnknownFieldsEnabled(bool value);

    // WAVE import and export.
    void InsertSample(const stdext::tstring& fileName, std::int16_t filterCoefficient1,
                      std::int16_t filterCoefficient2, int samplePosition);
    // Writes the sample's data as stored (a reversed one is not turned round), at the export rate, in the
    // export format, as a mono file: what the command line's export writes by default.
    void ExportSample(int sampleId, const stdext::tstring& fileName);
    // The points of the sample at the export rate: as it plays (a reversed one from its end down to its
    // loop address, at the loop's tune) for writers of other files, or as stored for ExportSample.
    ExportedSample RenderSampleForExport(int sampleId, bool isAsPlayed = true) const;
    int GetSamplingRate(const stdext::tstring& fileName) const;
    // The points of each of the file's channels (left first) as InsertSample would encode them under these
    // settings and the model's normalisation: the planners of the shells measure them before anything
    // changes.
    std::vector<std::vector<float>> ReadSampleValues(const stdext::tstring& fileName,
                                                     const WaveImportSettings& settings) const;
    // The bytes of sample memory the file's data takes once stored under the import settings: one per point
    // of each channel.
    std::int64_t GetNeededSampleDataSize(const stdext::tstring& fileName) const;
    // Of the samples the last InsertSample added, left side first: the stored sound's signal-to-noise ratio
    // against the values it was encoded from, in dB (SignalToNoise).
    const std::vector<double>& GetInsertedSignalToNoiseRatios() const { return insertedSignalToNoiseRatios; }

    // Audio devices and playback.
    int GetAudioOutputDeviceCount() const;
    const stdext::tstring& GetAudioOutputDeviceName(int id) const;
    int GetSelectedAudioOutputDeviceId() const;
    bool SetSelectedAudioOutputDeviceId(int id);
    bool IsSamplePlaybackEnabled() const;
    // Enabling refuses a device that does not render 32-bit float stereo frames.
    bool SetSamplePlaybackEnabled(bool value);
    void PlaySample(int sampleId, std::uint32_t startAddress);
    void StopSample();
    // The absolute address that the sample that plays has reached, and the sample's id; none when nothing
    // plays. Read while playing for a playhead; the device plays it a buffer later.
    struct PlayingAddress
    {
        int sampleId;
        std::uint32_t address;
    };
    std::optional<PlayingAddress> GetPlayingAddress() const;
    // Takes the playing sample's Pitch, LoopTune, Reverse, OneShot, loop and end into playback. The render
    // thread never reads the records, so a change made through a record's setter is heard once this runs.
    void RefreshSamplePlayback();
    // Sounds the key of the multisample, and of the multisample layered with it, through their zones, until
    // released; returns the voices started (none where no zone reaches the key).
    int PlayKey(int multisampleId, int key, int velocity);
    // A negative key releases every key.
    void ReleaseKey(int key);
    // Renders the next frames of playback as the selected device would get them (two interleaved
    // 32-bit floats per frame at the sampling rate), for a file or a measurement instead of a device.
    void RenderSamplePlayback(float* frames, std::uint64_t frameCount, std::int32_t samplingRate);

private:
    // The fields that the samples made from one WAVE file share.
    struct SampleFormat
    {
        std::int16_t pitch;
        std::int16_t filterCoefficient1;
        std::int16_t filterCoefficient2;
    };

    // Runs an operation that may change the sample list or the sample data, then, also when it fails,
    // drops the decoded data if asked and keeps playback on the record that plays.
    template <class Operation> void ChangeSamples(Operation operation, bool dropsDecodedSampleData)
    {
        try
        {
            operation();
        }
        catch (...)
        {
            SettleSampleChange(dropsDecodedSampleData);
            throw;
        }
        SettleSampleChange(dropsDecodedSampleData);
    }
    void SettleSampleChange(bool dropsDecodedSampleData);
    // Whether the decoded values are those of this sample, range and coefficients.
    bool HoldsDecodedSampleData(int sampleId, std::int16_t filterCoefficient1,
                                std::int16_t filterCoefficient2, std::uint32_t startAddress,
                                std::uint32_t endAddress) const;
    void DropDecodedSampleData();
    // Decodes the values that the last DecodeSampleData described, if they are not made yet.
    void MakePendingDecodedValues() const;
    void DecodeIntoSpareValues(std::int16_t filterCoefficient1, std::int16_t filterCoefficient2,
                               std::uint32_t startAddress, std::uint32_t endAddress) const;
    // Gives the spare buffer room for count values; their contents are left to the caller.
    void SizeSpareDecodedValues(std::size_t count) const;
    void ReplaceDecodedValues(std::vector<float>& values) const;
    void StopPlayingSampleUnless(int sampleId);

    // The peak that each channel is divided by, found in a pass over the points, which are then rewound; 0
    // for a channel that keeps its scale.
    std::vector<float> ScalingPeaksOf(ImportedPoints& points) const;
    // The record of a sample of pointCount points made from a file, looping as the layout says.
    static SampleImage::Sample RecordOf(const SampleFormat& format, const WaveLayout& layout,
                                        std::uint32_t pointCount, const stdext::tstring& name);

    SampleImage sampleImage;
    std::shared_ptr<History::SaveHistory> saveHistory;
    bool defersSampleData = false;
    bool isAutoNormalizationEnabled = true;
    bool areSidesLinked = false;
    WaveImportSettings waveImportSettings;
    ExportRate exportRate = ExportRate::Standard();
    Orbilex::Multimedia::WaveBitDepth exportBitDepth = Orbilex::Multimedia::WaveBitDepth::Float32;
    std::vector<double> insertedSignalToNoiseRatios;
    int decodedSampleId = -1;
    std::int16_t decodedFilterCoefficient1 = 0;
    std::int16_t decodedFilterCoefficient2 = 0;
    std::uint32_t firstDecodedAddress = 0;
    std::uint32_t lastDecodedAddress = 0;
    // The decoding that the last request of a sample asked for and nothing has read yet; the player holds
    // older values meanwhile. A request that names no sample keeps it, as it keeps the values.
    struct PendingDecoding
    {
        std::int16_t filterCoefficient1;
        std::int16_t filterCoefficient2;
        std::uint32_t startAddress;
        std::uint32_t endAddress;
    };
    mutable std::optional<PendingDecoding> pendingDecoding;
    // The values that the last decoding replaced, which the render thread no longer reads: the next
    // decoding writes into their memory, which has been touched already, instead of a fresh buffer.
    mutable std::vector<float> spareDecodedValues;
    // Holds the decoded values, which it plays.
    std::unique_ptr<SamplePlayer> player;
    // The record that plays, so that playback follows it through moves.
    std::shared_ptr<SampleImage::Sample> playingSample;
};

} // namespace Velmora::Core::DataModels
