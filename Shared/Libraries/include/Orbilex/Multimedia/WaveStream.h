#pragma once

#include <concepts>
#include <cstdint>
#include <vector>

#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Core/Stream.h"
#include "Orbilex/Multimedia/RiffStream.h"

namespace Orbilex::Multimedia
{

// The frames a caller exchanges with a WAVE file: mono or stereo 32-bit float.
template <class T>
concept WaveFrame = std::same_as<T, float> || std::same_as<T, Audio::StereoSample<float>>;

// A WAVE file on a stream. Attached for reading, it finds the format, fact and data chunks and delivers
// the audio as float frames whatever PCM or float format the file holds; a file that cannot be read
// safely is refused when attaching. Attached for writing, it lays out a format, a fact and a data
// chunk, converts float frames into the format chosen by SetFormat, and completes the file on Detach.
class WaveStream : public RiffStream
{
public:
    class FormatChunk;
    class FactChunk;
    class DataChunk;
    class SamplerChunk;
    class InstrumentChunk;

    explicit WaveStream(Core::Stream& stream);
    ~WaveStream() override;

    bool IsValid() const override;
    // On a failure nothing stays attached.
    void Attach(Core::Stream& stream) override;
    // The chunk references are cleared with the tree.
    void Detach() override;

    FormatChunk* GetFormatChunk() const { return formatChunk; }
    FactChunk* GetFactChunk() const { return factChunk; }
    DataChunk* GetDataChunk() const { return dataChunk; }
    // The first "smpl" and "inst" chunks of a file read; none when it has none.
    SamplerChunk* GetSamplerChunk() const { return samplerChunk; }
    InstrumentChunk* GetInstrumentChunk() const { return instrumentChunk; }
    // Writing: a "smpl" chunk after everything written so far, so the frames go first. E_FAIL on a
    // read-only stream or after data of odd size, which would need a pad byte before it.
    SamplerChunk& AppendSamplerChunk(bool hasLoop);

    std::int32_t GetSamplingRate() const;
    Audio::AudioSampleType GetSampleType() const;
    void SetFormat(std::int32_t samplingRate, Audio::AudioSampleType sampleType);
    // The whole frames that the data chunk holds and the stream really has; 0 without a format
    // or a data chunk.
    std::int64_t GetSize() const;

    // Reads up to sampleCount frames from the current position; stereo files are mixed down for
    // float, mono files go to both channels for stereo frames. Returns the frames delivered.
    template <WaveFrame T> std::uint64_t Read(std::uint64_t sampleCount, T* samples);
    // Appends sampleCount frames in the file's format; mono frames fill both channels of a stereo
    // file, stereo frames are mixed down for a mono one.
    template <WaveFrame T> void Write(std::uint64_t sampleCount, const T* samples);

private:
    // Creates a chunk object for every chunk header inside the RIFF chunk and the stream.
    void Walk();
    RiffStream::Chunk& CreateChunk(std::uint32_t id);
    // At the end of the RIFF chunk, the format, fact and data chunks that the file lacks; the fact
    // chunk only when there is no data chunk either.
    void AppendMissingChunks(Core::Stream& stream);
    void ForgetChunks();
    // E_POINTER when there is no format chunk.
    FormatChunk& RequireFormatChunk() const;
    // Bytes from the given position to the end of the data chunk or of the stream, whichever is first.
    std::int64_t DataBytesPresentFrom(std::int64_t position) const;
    template <class Storage, WaveFrame T> std::uint64_t ReadFrames(std::uint64_t sampleCount, T* samples);
    template <class Storage, WaveFrame T> void WriteFrames(std::uint64_t sampleCount, const T* samples);

    FormatChunk* formatChunk = nullptr;
    FactChunk* factChunk = nullptr;
    DataChunk* dataChunk = nullptr;
    SamplerChunk* samplerChunk = nullptr;
    InstrumentChunk* instrumentChunk = nullptr;
    // The file's bytes of the frames being converted, kept from one Read to the next: a long file is read
    // in many pieces, and a buffer made anew would be cleared each time.
    std::vector<std::uint8_t> storedFrames;
};

} // namespace Orbilex::Multimedia
