// Reads a file of fuzzed bytes as a WAVE file: attaches a WAVE stream, asks what the import asks
// (validity, sampling rate, sample type, frame count), reads every frame as mono floats and again as stereo
// frames, then lets the main data model insert the file as a sample, as the main window does. Nothing may
// crash, hang or read outside a buffer; the frames delivered are the frames counted, and a refused
// insertion changes nothing.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "FuzzCheck.h"
#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/TemporaryFolder.h"

namespace
{

using Orbilex::Audio::StereoSample;
using Orbilex::Core::ComException;
using Orbilex::Core::FileStream;
using Orbilex::Core::Stream;
using Orbilex::Multimedia::WaveStream;
using Velmora::Core::DataModels::MainDataModel;
using Velmora::Fuzz::FuzzCheck;
using Velmora::TestSupport::TemporaryFolder;
using Velmora::TestSupport::WriteBytes;

// Reads in blocks of an odd size, so that reads stop and continue inside the data.
constexpr std::uint64_t BlockFrames = 97;
// The data model's image is cleared once its samples take this much, so that insertions keep fitting.
constexpr std::uint32_t DataKeptBeforeClearing = 1 << 22;

struct Fixture
{
    TemporaryFolder scratch;
    const stdext::tstring fileName = scratch.WidePath("fuzzed.wav");
    // On the virtual endpoints, so that the target neither needs nor touches a sound card.
    MainDataModel model{Orbilex::Multimedia::AudioBackend::Virtual()};
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

template <class Frame> std::uint64_t ReadEveryFrame(WaveStream& wave)
{
    std::vector<Frame> frames(BlockFrames);
    std::uint64_t total = 0;
    for (std::uint64_t read = 0; (read = wave.Read(BlockFrames, frames.data())) != 0;)
    {
        FuzzCheck(read <= BlockFrames, "a read delivered more frames than asked");
        total += read;
    }
    return total;
}

// Reads the file twice; the format queries come first, as the import asks them before reading.
void ReadAsWave(const stdext::tstring& fileName)
{
    FileStream file(fileName, Stream::Mode::Read);
    WaveStream wave(file);
    static_cast<void>(wave.IsValid());
    static_cast<void>(wave.GetSamplingRate());
    static_cast<void>(wave.GetSampleType());
    const std::int64_t frameCount = wave.GetSize();
    FuzzCheck(frameCount >= 0 && frameCount <= static_cast<std::int64_t>(file.GetSize()),
              "more frames counted than the file has bytes");
    FuzzCheck(ReadEveryFrame<float>(wave) == static_cast<std::uint64_t>(frameCount),
              "the mono frames delivered differ from the frames counted");
    wave.Attach(file);
    FuzzCheck(ReadEveryFrame<StereoSample<float>>(wave) == static_cast<std::uint64_t>(frameCount),
              "the stereo frames delivered differ from the frames counted");
}

void InsertAsSample(MainDataModel& model, const stdext::tstring& fileName)
{
    if (model.GetActualSampleDataSize() > DataKeptBeforeClearing)
    {
        model.Clear();
    }
    const std::size_t samplesBefore = model.GetSamples().size();
    const std::uint32_t dataBefore = model.GetActualSampleDataSize();
    try
    {
        static_cast<void>(model.GetSamplingRate(fileName));
        model.InsertSample(fileName, 1234, -567, 0);
    }
    catch (const ComException&)
    {
        FuzzCheck(model.GetSamples().size() == samplesBefore && model.GetActualSampleDataSize() == dataBefore,
                  "a refused insertion changed the image");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fixture& fixture = GetFixture();
    WriteBytes(fixture.scratch.Path("fuzzed.wav"), std::vector<std::uint8_t>(data, data + size));
    try
    {
        ReadAsWave(fixture.fileName);
    }
    catch (const ComException&)
    {
    }
    InsertAsSample(fixture.model, fixture.fileName);
    return 0;
}
