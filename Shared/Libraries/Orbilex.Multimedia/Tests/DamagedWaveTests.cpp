#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ByteBuilder.h"
#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Core/ResultCodeText.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "TestSupport/ComFailure.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/TemporaryFolder.h"
#include "WaveFixtures.h"

// Damaged WAVE files on disk, read as the import reads them: attach, ask the sampling rate and the sample
// type, count the frames, read them all as mono and again as stereo. Each file gives its documented error
// (result code and the system's text for it) or the frames that are really there; none crashes, and none is
// changed by being read.

namespace Orbilex::Multimedia
{
namespace
{

using namespace Testing;
using Core::E_FAIL;
using Core::E_UNEXPECTED;
using Core::HRESULT;
using Core::S_OK;
using Core::Stream;
using Velmora::TestSupport::ReadBytes;
using Velmora::TestSupport::TemporaryFolder;

// What reading a file came to: the result of attaching, then of the format queries, then the frames that
// were counted (and read, both ways).
struct Outcome
{
    HRESULT attach = S_OK;
    HRESULT query = S_OK;
    std::int64_t frames = 0;

    friend bool operator==(const Outcome&, const Outcome&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
    {
        return out << std::hex << "attach 0x" << outcome.attach << ", query 0x" << outcome.query << std::dec
                   << ", " << outcome.frames << " frames";
    }
};

constexpr Outcome Refused{E_FAIL, S_OK, 0};
constexpr Outcome Unexpected{S_OK, E_UNEXPECTED, 0};
constexpr Outcome Frames(std::int64_t frames)
{
    return {S_OK, S_OK, frames};
}

// The result code of the action's ComException, whose description must be the system's text for that code.
template <class Action> HRESULT FailureOf(Action action)
{
    const Velmora::TestSupport::ComFailure failure = Velmora::TestSupport::ComFailureOf(action);
    if (failure.isRaised)
    {
        EXPECT_EQ(failure.description, Core::FormatResultCode(failure.resultCode));
    }
    return failure.resultCode;
}

template <class Frame> std::int64_t ReadEveryFrame(WaveStream& wave)
{
    std::vector<Frame> frames(7);
    std::int64_t total = 0;
    for (std::uint64_t read = 0; (read = wave.Read(frames.size(), frames.data())) != 0;)
    {
        total += static_cast<std::int64_t>(read);
    }
    return total;
}

Outcome ReadAsTheImportDoes(const Core::tstring& path)
{
    Core::FileStream stream(path, Stream::Mode::Read);
    std::optional<WaveStream> wave;
    Outcome outcome;
    outcome.attach = FailureOf([&] { wave.emplace(stream); });
    if (outcome.attach != S_OK)
    {
        return outcome;
    }
    outcome.query = FailureOf(
        [&]
        {
            static_cast<void>(wave->GetSamplingRate());
            static_cast<void>(wave->GetSampleType());
        });
    if (outcome.query != S_OK)
    {
        float sample = 0;
        EXPECT_EQ(FailureOf([&] { wave->Read(1, &sample); }), outcome.query);
        return outcome;
    }
    outcome.frames = wave->GetSize();
    EXPECT_EQ(ReadEveryFrame<float>(*wave), outcome.frames);
    wave->Attach(stream);
    EXPECT_EQ(ReadEveryFrame<Audio::StereoSample<float>>(*wave), outcome.frames);
    return outcome;
}

struct DamagedWave
{
    std::string name;
    std::vector<std::uint8_t> bytes;
    Outcome outcome;
};

void PrintTo(const DamagedWave& wave, std::ostream* out)
{
    *out << wave.name;
}

// Mono 16-bit at 8000 Hz: the RIFF header and form type (bytes 0 to 11), "fmt " (12 to 35), "fact" (36 to
// 47), "LIST" (48 to 65), and "data" (66 to 83) with its five frames from byte 74.
struct Reference
{
    static constexpr std::size_t Data = 74;
    static constexpr std::int64_t FrameCount = 5;

    static std::vector<std::uint8_t> Chunks(std::uint32_t formatSize, std::uint32_t factSize,
                                            std::uint32_t listSize, std::uint32_t dataSize)
    {
        return WaveFile({ChunkOf("fmt ", formatSize, PcmFormat(1, 8000, 16)),
                         ChunkOf("fact", factSize, ByteBuilder().U32(FrameCount).Get()),
                         ChunkOf("LIST", listSize, ByteBuilder().Text("INFOabcdef").Get()),
                         ChunkOf("data", dataSize, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0})});
    }
    static std::vector<std::uint8_t> File() { return Chunks(16, 4, 10, 10); }
};

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

std::vector<std::uint8_t> WithRiffSize(std::uint32_t size)
{
    std::vector<std::uint8_t> bytes = Reference::File();
    const std::vector<std::uint8_t> field = ByteBuilder().U32(size).Get();
    std::copy(field.begin(), field.end(), bytes.begin() + 4);
    return bytes;
}

std::vector<std::uint8_t> WithFormat(const std::vector<std::uint8_t>& format, std::size_t dataBytes = 24)
{
    return WaveFile({ChunkOf("fmt ", format), ChunkOf("data", std::vector<std::uint8_t>(dataBytes, 0x11))});
}

// Every length from an empty file to one byte short of the whole: the cut falls inside each header and each
// chunk in turn. Before the audio data the file is refused; inside it, the whole frames that remain are read.
std::vector<DamagedWave> Truncations()
{
    const std::vector<std::uint8_t> whole = Reference::File();
    std::vector<DamagedWave> cases;
    for (std::size_t size = 0; size < whole.size(); ++size)
    {
        const bool inData = size >= Reference::Data;
        const Outcome outcome =
            inData ? Frames(static_cast<std::int64_t>(size - Reference::Data) / 2) : Refused;
        cases.push_back({"CutAt" + std::to_string(size), Cut(whole, size), outcome});
    }
    return cases;
}

std::vector<DamagedWave> AbsurdSizes()
{
    constexpr std::uint32_t Huge = 0xFFFFFFFF;
    return {
        {"RiffSizeOf4GiB", WithRiffSize(Huge), Frames(Reference::FrameCount)},
        {"RiffSizeOfTheFormTypeOnly", WithRiffSize(4), Refused},
        {"RiffSizeOfZero", WithRiffSize(0), Refused},
        {"FormatSizeOf4GiB", Reference::Chunks(Huge, 4, 10, 10), Refused},
        {"FormatSizeOfZero", Reference::Chunks(0, 4, 10, 10), Refused},
        {"FactSizeOf4GiB", Reference::Chunks(16, Huge, 10, 10), Refused},
        {"ListSizeOf4GiB", Reference::Chunks(16, 4, Huge, 10), Refused},
        {"ListSizeOf4GiBLess16", Reference::Chunks(16, 4, Huge - 15, 10), Refused},
        {"DataSizeOf4GiB", Reference::Chunks(16, 4, 10, Huge), Frames(Reference::FrameCount)},
        {"DataSizeOf2GiBAndOne", Reference::Chunks(16, 4, 10, 0x80000001), Frames(Reference::FrameCount)},
        {"SamplingRateOf4GiB", WithFormat(Format(TagPcm, 1, Huge, 2, 16)), Refused},
        {"ByteRateThatOverflows", WithFormat(Format(TagPcm, 2, 0x7FFFFFFF, 4, 16)), Frames(6)},
        {"ChannelsOf64KiB", WithFormat(Format(TagPcm, 0xFFFF, 8000, 0xFFFF, 16)), Refused},
        {"BitsOf64KiB", WithFormat(Format(TagPcm, 1, 8000, 2, 0xFFFF)), Refused},
        {"FourThousandChannels", WithFormat(Format(TagPcm, 4096, 8000, 8192, 16), 8192), Unexpected},
    };
}

std::vector<DamagedWave> FramesAndChannels()
{
    return {
        {"ZeroBlockAlignment", WithFormat(Format(TagPcm, 1, 8000, 0, 16)), Refused},
        {"ZeroBlockAlignmentOfFloat", WithFormat(Format(TagIeeeFloat, 1, 8000, 0, 32)), Refused},
        {"ZeroBlockAlignmentOfACompressedFormat", WithFormat(Format(0x11, 1, 8000, 0, 4)), Refused},
        {"ZeroBlockAlignmentOfAnExtensibleFormat",
         WithFormat(ByteBuilder()
                        .Bytes(Format(TagExtensible, 2, 8000, 0, 16))
                        .U16(22)
                        .U16(16)
                        .U32(3)
                        .Bytes(SubFormat(TagPcm))
                        .Get()),
         Refused},
        {"ThreeChannelsOf16Bits", WithFormat(PcmFormat(3, 44100, 16)), Unexpected},
        {"SixChannelsOf16Bits", WithFormat(PcmFormat(6, 48000, 16)), Unexpected},
        {"ThreeChannelsOfExtensibleFloat", WithFormat(ExtensibleFormat(3, 48000, 32, TagIeeeFloat)),
         Unexpected},
        {"SixChannelsOfExtensible24Bits", WithFormat(ExtensibleFormat(6, 96000, 24, TagPcm), 36), Unexpected},
        {"ThreeFramesAndAHalf", WithFormat(PcmFormat(2, 8000, 16), 14), Frames(3)},
    };
}

class DamagedWaveFiles : public testing::TestWithParam<DamagedWave>
{
};

TEST_P(DamagedWaveFiles, GiveTheirErrorOrTheFramesThereAndStayUnchanged)
{
    const DamagedWave& damaged = GetParam();
    const TemporaryFolder folder;
    const Core::tstring path = folder.WidePath("test.wav");
    {
        Core::FileStream stream(path, Stream::Mode::Write);
        stream.Write(damaged.bytes.size(), damaged.bytes.data());
    }
    EXPECT_EQ(ReadAsTheImportDoes(path), damaged.outcome);
    EXPECT_EQ(ReadBytes(folder.Path("test.wav")), damaged.bytes);
}

auto Named = [](const testing::TestParamInfo<DamagedWave>& info) { return info.param.name; };

INSTANTIATE_TEST_SUITE_P(Truncated, DamagedWaveFiles, testing::ValuesIn(Truncations()), Named);
INSTANTIATE_TEST_SUITE_P(AbsurdSizes, DamagedWaveFiles, testing::ValuesIn(AbsurdSizes()), Named);
INSTANTIATE_TEST_SUITE_P(FramesAndChannels, DamagedWaveFiles, testing::ValuesIn(FramesAndChannels()), Named);

TEST(DamagedWaveFiles, TheWholeReferenceFileReadsItsFiveFrames)
{
    const TemporaryFolder folder;
    const Core::tstring path = folder.WidePath("test.wav");
    {
        Core::FileStream stream(path, Stream::Mode::Write);
        const std::vector<std::uint8_t> bytes = Reference::File();
        stream.Write(bytes.size(), bytes.data());
    }
    EXPECT_EQ(ReadAsTheImportDoes(path), Frames(Reference::FrameCount));
}

} // namespace
} // namespace Orbilex::Multimedia
