/*
 * Checks what WaveFileInfo reports about WAVE files: size, channels, rate, and the original key
 * with the source it came from. Files come from a corpus folder, either read in place or copied
 * into a temporary folder under a name chosen for the test, since the name itself can supply the
 * key. The last test goes through the whole corpus to make sure that sampler data is found only
 * where it exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/FileStream.h"
#include "TestSupport/TemporaryFolder.h"
#include "Tools/WaveFileInfo.h"

namespace Velmora::Core::Tools
{
namespace
{

namespace fs = std::filesystem;

// Set by the build. The tests only read here; changed or renamed files go into the fixture's own
// folder.
const fs::path Corpus = VELMORA_WAV_CORPUS_DIR;

// A folder of its own for each test, removed afterwards.
class WaveFileInfoTest : public testing::Test
{
protected:
    std::wstring CopyCorpusFile(const char* name, const wchar_t* newName) const
    {
        fs::copy_file(Corpus / name, folder / newName);
        return (folder / newName).wstring();
    }

    // A corpus file with a sampler chunk appended inside its RIFF chunk.
    std::wstring WithSamplerChunk(const char* name, const wchar_t* newName, std::uint8_t unityNote) const
    {
        std::ifstream in(Corpus / name, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        // The chunk is an 8-byte header, with the size 36 in little-endian order, followed by 36
        // bytes that stay zero except for the note.
        std::vector<unsigned char> chunk = {'s', 'm', 'p', 'l', 36, 0, 0, 0};
        chunk.resize(8 + 36, 0);
        // The unity note is the field 12 bytes into the chunk's data, behind three 4-byte fields.
        chunk[8 + 12] = unityNote;
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
        // The RIFF size leaves out its own 8-byte header. It must be rewritten, or the appended
        // chunk would lie outside the RIFF chunk.
        const std::uint32_t riffSize = static_cast<std::uint32_t>(bytes.size() - 8);
        for (int byte = 0; byte < 4; ++byte)
        {
            // Writes bytes 4 to 7 with the low byte first: a size of 1000, or 0x03E8, becomes
            // 0xE8, 0x03, 0, 0.
            bytes[4 + static_cast<std::size_t>(byte)] = static_cast<unsigned char>(riffSize >> (8 * byte));
        }
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before a reader gets the path.
        std::ofstream(folder / newName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return (folder / newName).wstring();
    }

    TestSupport::TemporaryFolder temporaryFolder;
    // Must stay below temporaryFolder, from which it is initialised: members are set up in the
    // order of their declaration.
    const fs::path folder = temporaryFolder.Path();
};

TEST_F(WaveFileInfoTest, ReadsSizeChannelsAndRateOfRealFiles)
{
    const struct
    {
        const char* name;
        int channels;
        std::int32_t rate;
        std::uint64_t points;
    } cases[] = {
        {"sox-s16-stereo-44100.wav", 2, 44100, 2205},
        {"sox-s24-mono-48000.wav", 1, 48000, 960},
        {"sf-f32-mono-peak-48000.wav", 1, 48000, 1000},
        {"hand-data-size-large.wav", 2, 44100, 300},
    };
    for (const auto& testCase : cases)
    {
        const WaveFileInfo info((Corpus / testCase.name).wstring());
        EXPECT_EQ(info.GetChannelCount(), testCase.channels) << testCase.name;
        EXPECT_EQ(info.GetSamplingRate(), testCase.rate) << testCase.name;
        EXPECT_EQ(info.GetPointCount(), testCase.points) << testCase.name;
        // Neither names nor contents supply a key here; the "f32" in one name must not be taken
        // for a note.
        EXPECT_EQ(info.GetOriginalKey(), std::nullopt) << testCase.name;
        EXPECT_EQ(info.GetKeySource(), WaveFileInfo::KeySource::None) << testCase.name;
        EXPECT_EQ(info.GetImportPlanFile().pointCount, testCase.points);
        EXPECT_EQ(info.GetKeyMapFile().channelCount, testCase.channels);
    }
}

TEST_F(WaveFileInfoTest, TakesTheKeyFromTheNameBeforeTheSamplerChunk)
{
    const WaveFileInfo named(CopyCorpusFile("sox-s16-mono-44100.wav", L"Piano_C4.wav"));
    // C4 is key 60 in this numbering, which also makes the F#3 below 48 + 6 = 54.
    EXPECT_EQ(named.GetOriginalKey(), 60);
    EXPECT_EQ(named.GetKeySource(), WaveFileInfo::KeySource::FileName);

    const WaveFileInfo sampler(WithSamplerChunk("sox-s16-mono-44100.wav", L"Piano.wav", 67));
    EXPECT_EQ(sampler.GetOriginalKey(), 67);
    EXPECT_EQ(sampler.GetKeySource(), WaveFileInfo::KeySource::SamplerChunk);
    EXPECT_EQ(sampler.GetPointCount(), 2205u) << "the sampler chunk after the data changes nothing else";

    // Name and chunk disagree here, and the name wins over the 67. It also shows that lower case
    // and a sharp are understood.
    const WaveFileInfo both(WithSamplerChunk("sox-s16-mono-44100.wav", L"pad-f#3.wav", 67));
    EXPECT_EQ(both.GetOriginalKey(), 54);
    EXPECT_EQ(both.GetKeySource(), WaveFileInfo::KeySource::FileName);
    EXPECT_EQ(both.GetKeyMapFile().originalKey, 54);
}

TEST_F(WaveFileInfoTest, PassesOnTheReadersErrors)
{
    // The name holds a key, but that does not stand in for a file that can't be opened.
    EXPECT_THROW(WaveFileInfo((folder / L"missing C4.wav").wstring()), Orbilex::Core::ComException);
    EXPECT_THROW(WaveFileInfo((Corpus / "hand-form-avi.wav").wstring()), Orbilex::Core::ComException);
    EXPECT_THROW(WaveFileInfo((Corpus / "sf-alaw-mono-8000.wav").wstring()), Orbilex::Core::ComException);
}

// Only the file made to hold them has sampler chunks; every other one reads as having none.
TEST(SamplerChunkOnFiles, FindsANoteAndALoopOnlyInTheFileThatHasThem)
{
    int files = 0;
    for (const auto& entry : fs::directory_iterator(Corpus))
    {
        if (entry.path().extension() != ".wav")
        {
            continue;
        }
        try
        {
            const WaveFileInfo info(entry.path().wstring());
            // The one file with sampler data is known by its name, so renaming it in the corpus
            // breaks this test.
            const bool hasChunks = entry.path().filename() == "pystruct-smpl-inst-mono-44100.wav";
            EXPECT_EQ(info.GetLayout().GetSampler().GetUnityNote(),
                      hasChunks ? std::optional(69) : std::nullopt)
                << entry.path();
            EXPECT_EQ(info.GetLayout().GetLoopSource(), hasChunks
                                                            ? DataModels::WaveLayout::LoopSource::File
                                                            : DataModels::WaveLayout::LoopSource::Default)
                << entry.path();
            // Reached only when the file could be read, so refused files are not counted.
            ++files;
        }
        catch (const Orbilex::Core::ComException&)
        {
            // The files the reader refuses are the WAVE reader's tests.
        }
    }
    // Without this the test would pass even if every file were refused or the folder were empty.
    EXPECT_GT(files, 40);
}

} // namespace
} // namespace Velmora::Core::Tools
