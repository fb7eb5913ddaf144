// Drives the editing operations of a small image with fuzzed bytes: insertion, removal, moves and copies of
// multisamples, indices and samples, the key-order check, sample insertion, compaction, import from a
// second image, and the record setters that the rows use. After every step the image keeps its invariants,
// a step that fails changes nothing, and at the end a save and a reload give the same image.
//
// Input: a script of steps, each an operation byte followed by its arguments; ids and positions may lie
// one outside their lists at either end.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DataModels/SampleImage.h"
#include "FuzzCheck.h"
#include "FuzzedBytes.h"
#include "ImageInvariants.h"
#include "ImageState.h"
#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/TextHelpers.h"
#include "SmallImage.h"
#include "TestSupport/TemporaryFolder.h"

namespace
{

using Velmora::Core::DataModels::SampleImage;
using Velmora::Fuzz::FuzzCheck;
using Velmora::Fuzz::FuzzedBytes;
using Velmora::Fuzz::ImageState;

constexpr int MaxSteps = 256;
constexpr int MaxInsertedLength = 512;

enum class Step
{
    InsertMultisample,
    RemoveMultisample,
    MoveMultisample,
    CopyMultisample,
    InsertIndex,
    RemoveIndex,
    MoveIndex,
    CheckIndices,
    RemoveSample,
    MoveSample,
    CopySample,
    InsertSample,
    OptimizeSamples,
    Import,
    SetAddress,
    SetSampleId,
    SetTopKey,
    SetUnknownField,
    SwitchValidation,
    Count,
};

struct Fixture
{
    Fixture() { Velmora::Fuzz::BuildSmallImage(source, 1); }

    Velmora::TestSupport::TemporaryFolder scratch;
    const stdext::tstring savedFolder = scratch.Folder("saved");
    SampleImage source;
    SampleImage reloaded;
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

// An id or position from one before the list to one past it.
int TakeSlot(FuzzedBytes& input, std::size_t count)
{
    return input.TakeInt(-1, static_cast<int>(count) + 1);
}

int RunLength(const SampleImage& image, int multisampleId)
{
    const auto& multisamples = image.GetMultisamples();
    const bool exists = multisampleId >= 0 && multisampleId < static_cast<int>(multisamples.size());
    return exists ? multisamples[multisampleId]->GetIndexCount() : 0;
}

std::vector<bool> TakeCheckList(FuzzedBytes& input, std::size_t count)
{
    // Now and then a list of the wrong length, which the import refuses.
    const std::size_t length = input.TakeInt(0, 15) == 0 ? count + 1 : count;
    std::vector<bool> checks(length);
    for (std::size_t i = 0; i < length; ++i)
    {
        checks[i] = input.TakeBool();
    }
    return checks;
}

// A record in any address space, its loop and offsets possibly outside it, with data of the given length.
void InsertFuzzedSample(SampleImage& image, FuzzedBytes& input)
{
    const int length = input.TakeInt(0, MaxInsertedLength);
    const std::uint32_t start = input.TakeU32() & 0xFFFFFF;
    // The loop, then offsets 1 to 8.
    std::array<std::uint32_t, 9> inside{};
    for (std::uint32_t& address : inside)
    {
        address = start + static_cast<std::uint32_t>(input.TakeInt(-8, length + 8));
    }
    const std::uint32_t end = start + static_cast<std::uint32_t>(length) - 1;
    const auto pitch = static_cast<std::int16_t>(input.TakeU16());
    const auto coefficient = static_cast<std::int16_t>(input.TakeU16());
    const SampleImage::Sample record(pitch, 0, false, false, false, coefficient, 0, start, inside[1],
                                     inside[0], end, inside[2], inside[3], inside[4], inside[5], inside[6],
                                     inside[7], inside[8], 0, 2 * static_cast<std::uint32_t>(length),
                                     L"Fuzzed");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(length), 0x5A);
    const auto given = input.TakeBytes(data.size());
    std::copy(given.begin(), given.end(), data.begin());
    image.InsertSample(record, data.begin(), data.end(), TakeSlot(input, image.GetSamples().size()));
}

SampleImage::Sample* TakeSample(SampleImage& image, FuzzedBytes& input)
{
    const auto& samples = image.GetSamples();
    return samples.empty() ? nullptr : samples[input.TakeInt(0, static_cast<int>(samples.size()) - 1)].get();
}

SampleImage::Index* TakeIndex(SampleImage& image, FuzzedBytes& input)
{
    const auto& indices = image.GetIndices();
    return indices.empty() ? nullptr : indices[input.TakeInt(0, static_cast<int>(indices.size()) - 1)].get();
}

// The start, the end or an address that moves with the start.
void SetAddress(SampleImage::Sample& sample, FuzzedBytes& input)
{
    using Field = SampleImage::Sample::Field;
    static const std::vector<Field> fields = []
    {
        std::vector<Field> made{Field::StartAddress, Field::EndAddress};
        for (std::size_t position = 0; position < SampleImage::Sample::Fields.size(); ++position)
        {
            if (SampleImage::Sample::Fields[position].movesWithStart)
            {
                made.push_back(static_cast<Field>(position));
            }
        }
        return made;
    }();
    const Field field = fields[input.TakeInt(0, static_cast<int>(fields.size()) - 1)];
    // Beyond the address limit now and then, which the setters refuse.
    sample.Set(field, input.TakeU32() & 0x1FFFFFF);
}

// One of the fields that only a switched-off validation lets through.
void SetUnknownField(SampleImage& image, FuzzedBytes& input)
{
    if (input.TakeBool())
    {
        if (SampleImage::Index* index = TakeIndex(image, input))
        {
            index->SetUnknown2(input.TakeInt(0, 256));
        }
    }
    else if (SampleImage::Sample* sample = TakeSample(image, input))
    {
        sample->SetUnknown5(input.TakeU32() & 0x1FFFFFF);
    }
}

void RunStep(Step step, SampleImage& image, const SampleImage& source, FuzzedBytes& input)
{
    const std::size_t m = image.GetMultisamples().size();
    const std::size_t s = image.GetSamples().size();
    switch (step)
    {
    case Step::InsertMultisample:
        return image.InsertMultisample(TakeSlot(input, m));
    case Step::RemoveMultisample:
        return image.RemoveMultisample(TakeSlot(input, m));
    case Step::MoveMultisample:
        return image.MoveMultisample(TakeSlot(input, m), TakeSlot(input, m));
    case Step::CopyMultisample:
        return image.CopyMultisample(TakeSlot(input, m), TakeSlot(input, m));
    case Step::InsertIndex:
    {
        const int k = TakeSlot(input, m);
        return image.InsertIndex(k, TakeSlot(input, RunLength(image, k)));
    }
    case Step::RemoveIndex:
    {
        const int k = TakeSlot(input, m);
        return image.RemoveIndex(k, TakeSlot(input, RunLength(image, k)));
    }
    case Step::MoveIndex:
    {
        const int k = TakeSlot(input, m);
        const int n = RunLength(image, k);
        return image.MoveIndex(k, TakeSlot(input, n), TakeSlot(input, n));
    }
    case Step::CheckIndices:
        return image.CheckIndices(TakeSlot(input, m));
    case Step::RemoveSample:
        return image.RemoveSample(TakeSlot(input, s));
    case Step::MoveSample:
        return image.MoveSample(TakeSlot(input, s), TakeSlot(input, s));
    case Step::CopySample:
        return image.CopySample(TakeSlot(input, s), TakeSlot(input, s));
    case Step::InsertSample:
        return InsertFuzzedSample(image, input);
    case Step::OptimizeSamples:
        return image.OptimizeSamples();
    case Step::Import:
    {
        const std::vector<bool> multisampleChecks = TakeCheckList(input, source.GetMultisamples().size());
        return image.Import(source, multisampleChecks, TakeCheckList(input, source.GetSamples().size()));
    }
    case Step::SetAddress:
        if (SampleImage::Sample* sample = TakeSample(image, input))
        {
            SetAddress(*sample, input);
        }
        return;
    case Step::SetSampleId:
        if (SampleImage::Index* index = TakeIndex(image, input))
        {
            // Mostly none, an existing sample or one just past them; now and then any id the setter takes.
            index->SetSampleId(input.TakeInt(0, 7) == 0 ? input.TakeInt(-2, 32768)
                                                        : input.TakeInt(-1, static_cast<int>(s) + 1));
        }
        return;
    case Step::SetTopKey:
        if (SampleImage::Index* index = TakeIndex(image, input))
        {
            index->SetTopKey(input.TakeInt(-1, 128));
        }
        return;
    case Step::SetUnknownField:
        return SetUnknownField(image, input);
    case Step::SwitchValidation:
        SampleImage::SetValidationCheckEnabled(!SampleImage::IsValidationCheckEnabled());
        return;
    case Step::Count:
        return;
    }
}

// The steps that write sample data may fail after their checks only if the checks are wrong; the data
// they could have touched is compared as well.
std::size_t DataThatMayChange(Step step, const SampleImage& image)
{
    switch (step)
    {
    case Step::InsertSample:
    case Step::Import:
    case Step::OptimizeSamples:
        return std::size_t{image.GetActualSampleDataSize()} + 4 * MaxInsertedLength;
    default:
        return 0;
    }
}

void RunCheckedStep(Step step, SampleImage& image, const SampleImage& source, FuzzedBytes& input)
{
    const std::size_t dataEnd = DataThatMayChange(step, image);
    const ImageState before(image, dataEnd);
    try
    {
        RunStep(step, image, source, input);
    }
    catch (const Orbilex::Core::ComException& e)
    {
        FuzzCheck(ImageState(image, dataEnd) == before,
                  "a failed step of kind " + std::to_string(static_cast<int>(step)) +
                      " changed the image: " + stdext::to_utf8(e.GetReport()));
    }
    Velmora::Fuzz::RequireImageInvariants(image);
}

void RequireSavedAndReloadedAlike(Fixture& fixture, const SampleImage& image)
{
    image.Save(fixture.savedFolder);
    fixture.reloaded.Load(fixture.savedFolder);
    FuzzCheck(ImageState::RecordBytesOf(fixture.reloaded) == ImageState::RecordBytesOf(image),
              "the reloaded records differ from the saved ones");
    FuzzCheck(fixture.reloaded.GetSampleData() == image.GetSampleData(),
              "the reloaded sample data differs from the saved data");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fixture& fixture = GetFixture();
    SampleImage::SetValidationCheckEnabled(true);
    const auto image = std::make_unique<SampleImage>();
    Velmora::Fuzz::BuildSmallImage(*image, 0);
    FuzzedBytes input(data, size);
    for (int step = 0; step < MaxSteps && !input.IsEmpty(); ++step)
    {
        const auto kind = static_cast<Step>(input.TakeByte() % static_cast<int>(Step::Count));
        RunCheckedStep(kind, *image, fixture.source, input);
    }
    RequireSavedAndReloadedAlike(fixture, *image);
    SampleImage::SetValidationCheckEnabled(true);
    return 0;
}
