// Loads a "META.IMG" of fuzzed bytes with a small "SAMPLE.IMG" from memory, asks the consistency query, saves
// the pair into a folder, and decodes every sample through the main data model, which reads the same bytes
// from a folder, as the main window decodes the one selected; on request it then edits the records. Whatever
// the bytes, nothing may crash or read outside a buffer; a pair that loaded must be saved as it was read.
//
// Input: one control byte (bit 0: validation off; bit 1: no "SAMPLE.IMG" beside it; bit 2: edit the
// records afterwards), then "META.IMG".

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <span>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "DataModels/SampleImage.h"
#include "FuzzCheck.h"
#include "FuzzedBytes.h"
#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/MemoryStream.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/TemporaryFolder.h"

namespace
{

using Velmora::Core::DataModels::MainDataModel;
using Velmora::Core::DataModels::SampleImage;
using Velmora::Fuzz::FuzzCheck;
using Velmora::Fuzz::FuzzedBytes;
using Velmora::TestSupport::ReadBytes;
using Velmora::TestSupport::TemporaryFolder;
using Velmora::TestSupport::WriteBytes;

constexpr std::size_t SmallSampleDataSize = 4096;
// The main window decodes one sample at a time; a file of many samples spanning the whole data area
// would otherwise keep one input busy for minutes.
constexpr std::uint64_t DecodedPointBudget = std::uint64_t{1} << 22;
// The records edited of each kind; the operations are the same for every further record.
constexpr int EditedRecords = 8;

std::vector<std::uint8_t> SmallSampleData()
{
    std::vector<std::uint8_t> data(SmallSampleDataSize);
    for (std::size_t i = 0; i < data.size(); ++i)
    {
        data[i] = static_cast<std::uint8_t>(i * 37 + i / 256);
    }
    return data;
}

struct Fixture
{
    Fixture() { WriteBytes(scratch.Path("pair/SAMPLE.IMG"), smallSampleData); }

    TemporaryFolder scratch;
    const stdext::tstring pairFolder = scratch.Folder("pair");
    const stdext::tstring metaOnlyFolder = scratch.Folder("meta-only");
    const stdext::tstring savedFolder = scratch.Folder("saved");
    const std::vector<std::uint8_t> smallSampleData = SmallSampleData();
    SampleImage image;
    // On the virtual endpoints, so that the target neither needs nor touches a sound card.
    MainDataModel model{Orbilex::Multimedia::AudioBackend::Virtual()};
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void DecodeEverySample(MainDataModel& model)
{
    std::uint64_t budget = DecodedPointBudget;
    const SampleImage::SampleList& samples = model.GetSamples();
    for (std::size_t id = 0; id < samples.size(); ++id)
    {
        const std::uint32_t start = samples[id]->GetStartAddress();
        const std::uint32_t end = samples[id]->GetEndAddress();
        const std::uint64_t points = start <= end ? std::uint64_t{end} - start + 1 : 0;
        if (points > budget)
        {
            return;
        }
        budget -= points;
        model.DecodeSampleData(static_cast<int>(id), start, end);
        for (const std::uint32_t address : {start, end, (start + end) / 2})
        {
            const double value = model.GetDecodedSampleData(static_cast<int>(address));
            FuzzCheck(std::isfinite(value) && std::abs(value) <= 1.0, "a decoded value lies outside [-1, 1]");
        }
    }
}

std::vector<std::uint8_t> ReadPart(const std::filesystem::path& path, std::int64_t offset, std::size_t size)
{
    std::ifstream file(path, std::ios::binary);
    file.seekg(offset, offset < 0 ? std::ios::end : std::ios::beg);
    std::vector<std::uint8_t> bytes(size);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    FuzzCheck(static_cast<std::size_t>(file.gcount()) == size, "a saved file is shorter than its pair");
    return bytes;
}

// A pair that loaded is saved as it was read: "META.IMG" holds the bytes that came, up to the length its
// counts give, and "SAMPLE.IMG" the small data, zeros and the trailer.
void RequireSavedAsLoaded(const Fixture& fixture, std::span<const std::uint8_t> meta, bool hasSampleData)
{
    const std::vector<std::uint8_t> saved = ReadBytes(fixture.scratch.Path("saved/META.IMG"));
    const auto& header = fixture.image.GetMetaImageHeader();
    const std::uint64_t expectedSize = 28 + 28 * std::uint64_t{header.GetMultisampleCount()} +
                                       20 * std::uint64_t{header.GetIndexCount()} +
                                       92 * std::uint64_t{header.GetSampleCount()};
    FuzzCheck(saved.size() == expectedSize, "the saved META.IMG does not match its counts");
    const std::size_t common = std::min(saved.size(), meta.size());
    FuzzCheck(std::equal(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(common), meta.begin()),
              "the saved META.IMG differs from the bytes loaded");

    const std::filesystem::path savedData = fixture.scratch.Path("saved/SAMPLE.IMG");
    FuzzCheck(std::filesystem::file_size(savedData) == SampleImage::SampleDataSize,
              "the saved SAMPLE.IMG has the wrong size");
    if (hasSampleData)
    {
        FuzzCheck(ReadPart(savedData, 0, SmallSampleDataSize) == fixture.smallSampleData,
                  "the saved SAMPLE.IMG lost the data loaded");
    }
    const std::vector<std::uint8_t> trailer = ReadPart(savedData, -4, 4);
    FuzzCheck(std::equal(trailer.begin(), trailer.end(), SampleImage::Trailer.begin()),
              "the saved SAMPLE.IMG lost its trailer");
}

// Runs the operation and tells whether it succeeded; the refusals of a damaged pair are expected, any other
// exception is not.
template <class Operation> bool Attempt(Operation operation)
{
    try
    {
        operation();
        return true;
    }
    catch (const Orbilex::Core::ComException&)
    {
        return false;
    }
}

// Edits whatever the load left, as a shell that skipped the consistency query would: each editing operation
// on the first records, then compaction. The operations must refuse what they cannot do safely.
void EditEveryRecord(SampleImage& image)
{
    const int multisamples = std::min<int>(static_cast<int>(image.GetMultisamples().size()), EditedRecords);
    for (int k = 0; k < multisamples; ++k)
    {
        Attempt([&] { image.InsertIndex(k, 0); });
        Attempt([&] { image.MoveIndex(k, 0, 1); });
        Attempt([&] { image.RemoveIndex(k, 1); });
        Attempt([&] { image.CheckIndices(k); });
        Attempt([&] { image.CopyMultisample(k, 0); });
        Attempt([&] { image.MoveMultisample(0, k); });
        Attempt([&] { image.RemoveMultisample(k); });
    }
    const int samples = std::min<int>(static_cast<int>(image.GetSamples().size()), EditedRecords);
    for (int i = 0; i < samples; ++i)
    {
        Attempt([&] { image.CopySample(i, 0); });
        Attempt([&] { image.MoveSample(0, i); });
        Attempt([&] { image.RemoveSample(i); });
    }
    Attempt([&] { image.OptimizeSamples(); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fixture& fixture = GetFixture();
    FuzzedBytes input(data, size);
    const std::uint8_t control = input.TakeByte();
    const std::span<const std::uint8_t> meta = input.TakeBytes(size);
    const bool hasSampleData = (control & 2) == 0;
    const stdext::tstring& folder = hasSampleData ? fixture.pairFolder : fixture.metaOnlyFolder;
    WriteBytes(fixture.scratch.Path(hasSampleData ? "pair/META.IMG" : "meta-only/META.IMG"),
               std::vector<std::uint8_t>(meta.begin(), meta.end()));

    SampleImage::SetValidationCheckEnabled((control & 1) == 0);
    Orbilex::Core::MemoryStream metaImage(meta);
    Orbilex::Core::MemoryStream sampleImage(fixture.smallSampleData);
    // A folder without "SAMPLE.IMG" is refused before anything changes (the data model's load checks that).
    const bool loaded = hasSampleData && Attempt([&] { fixture.image.Load(metaImage, sampleImage); });
    // A failed load leaves the image as far as it got; querying and saving it must be safe too.
    static_cast<void>(fixture.image.CheckConsistency());
    fixture.image.Save(fixture.savedFolder);
    if (loaded)
    {
        RequireSavedAsLoaded(fixture, meta, hasSampleData);
    }
    FuzzCheck(Attempt([&] { fixture.model.Load(folder); }) == loaded, "the data model loads otherwise");
    DecodeEverySample(fixture.model);
    if ((control & 4) != 0)
    {
        EditEveryRecord(fixture.image);
    }
    SampleImage::SetValidationCheckEnabled(true);
    return 0;
}
