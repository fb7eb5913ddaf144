/*
 * Turns an exported instrument into a SoundFont 2 file. The tables are first built in memory, then
 * written as a tree of RIFF chunks. AddSounds fills the points and sample headers and returns
 * where each sound's headers begin; AddZones needs those numbers to point its zones at samples, so
 * it runs second. The tables refer to one another by position, so records are appended in file
 * order and each table ends with a terminal record that closes the last real entry. Warnings
 * gathered along the way go back to the caller.
 */
#include "Tools/SoundFontWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include "Orbilex/Audio/AudioSampleInfo.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Multimedia/RiffStream.Chunk.h"
#include "Orbilex/Multimedia/RiffStream.RiffChunk.h"
#include "Orbilex/Multimedia/RiffStream.h"
#include "Tools/SoundFontFormat.h"

namespace Velmora::Core::Tools
{
namespace
{

using Format = SoundFontFormat;
using Generator = Format::Generator;
using Chunk = Orbilex::Multimedia::RiffStream::Chunk;
using Region = InstrumentPlan::Region;
using Side = StereoPair::Side;

// The format tunes in semitones and cents, while the plan holds one figure in cents.
constexpr double CentsPerSemitone = 100.0;
// Limit of the coarse tune in either direction. The warning text in ZoneWarnings spells the number
// out, so the two have to change together.
constexpr int MostSemitones = 120;
constexpr int MostAttenuation = 1440;
// Pan in tenths of a percent, from the left to the right side.
constexpr std::int16_t FullPan = 500;
// Points after a loop's end that repeat its start, for players that interpolate across the seam.
constexpr std::size_t LoopGuardPoints = 8;

// The instrument's amplitude follows the velocity linearly; the format's own velocity modulator, which
// squares it, is replaced by one of the same source and destination with half its amount.
// Its source: the key's velocity (controller 2 of the general ones), from the highest value down, concave.
constexpr std::uint16_t VelocitySource = 0x0502;
// The amount of the format's own velocity modulator. Half of it, 480, makes a note at half the
// highest velocity about 6 dB softer, where the full amount would make it about 12 dB softer.
constexpr std::int16_t DefaultVelocityAttenuation = 960;
const Format::Modulator LinearVelocity{VelocitySource,
                                       static_cast<std::uint16_t>(Generator::InitialAttenuation),
                                       DefaultVelocityAttenuation / 2, 0, 0};

// The tables of the "pdta" list, with their terminal records still to come.
struct Tables
{
    // Where the zones start in the next two tables. A zone has no length of its own: it ends where
    // the following bag begins.
    std::vector<Format::Bag> bags;
    std::vector<Format::GeneratorRecord> generators;
    std::vector<Format::Modulator> modulators;
    std::vector<Format::SampleHeader> samples;
    // The "smpl" chunk's points, and for 24-bit points the "sm24" chunk's low bytes, one per point.
    std::vector<std::int16_t> points;
    // Holding a value, even an empty vector, is what marks the tables as 24-bit, so it has to be
    // set before the first point is added.
    std::optional<std::vector<std::uint8_t>> lowBytes;
    std::vector<stdext::tstring> warnings;
};

// Cuts a long text at the field's size and leaves zeros behind a short one. A text that fills the
// field has no zero at its end, so readers have to go by the size.
Format::Name ToName(const std::string& text)
{
    Format::Name name{};
    std::copy_n(text.begin(), std::min(text.size(), name.size()), name.begin());
    return name;
}

// Encodes into a buffer of the record's size in the file instead of writing the struct's memory,
// so that alignment gaps between its fields cannot reach the file.
template <class Record> void Append(Chunk& chunk, const Record& record)
{
    std::array<std::uint8_t, Format::SizeOf<Record>()> bytes{};
    Format::Encode<Record>(record, bytes);
    chunk.Write(bytes.size(), bytes.data());
}

// Writes the records as they stand and adds no terminal record: callers have to put it into the
// vector first.
template <class Record> void AppendTable(Chunk& parent, std::uint32_t id, const std::vector<Record>& records)
{
    Chunk& chunk = parent.CreateChild<Chunk>(id);
    for (const Record& record : records)
    {
        Append(chunk, record);
    }
}

// A list chunk's content begins with its type, so this is written before the caller adds children.
Chunk& CreateList(Chunk& parent, std::uint32_t type)
{
    Chunk& list = parent.CreateChild<Chunk>(Format::ListId);
    list.Write(sizeof(type), &type);
    return list;
}

// Text ending in a zero byte, padded with zeros to an even size, as every chunk of the file is.
void AppendText(Chunk& parent, std::uint32_t id, const std::string& text)
{
    std::string bytes = text + '\0';
    bytes.resize(bytes.size() + bytes.size() % 2, '\0');
    parent.CreateChild<Chunk>(id).Write(bytes.size(), bytes.data());
}

// Extends the zone whose bag was pushed last, since that zone has no end until the next bag is
// pushed.
void Add(Tables& tables, Generator generator, std::uint16_t amount)
{
    tables.generators.push_back({static_cast<std::uint16_t>(generator), amount});
}

// Generator amounts are stored as 16 raw bits. A negative one keeps its two's complement pattern:
// a pan of -500 is stored as 0xFE0C. Amounts have to fit a signed 16-bit number.
void AddSigned(Tables& tables, Generator generator, int amount)
{
    Add(tables, generator, static_cast<std::uint16_t>(static_cast<std::int16_t>(amount)));
}

// A zone of the instrument: its generators in the order the format asks, key range first, sample last.
void AddZone(Tables& tables, const Region& region, std::int16_t pan, bool isLooped, std::size_t sampleHeader)
{
    // Pushed before the zone's own records, so that the sizes are the positions of its first
    // generator and modulator. A centred first zone with no tune or attenuation that tracks the
    // keys adds four generators and one modulator, so the second zone's bag is {4, 1}.
    tables.bags.push_back({static_cast<std::uint16_t>(tables.generators.size()),
                           static_cast<std::uint16_t>(tables.modulators.size())});
    tables.modulators.push_back(LinearVelocity);
    Add(tables, Generator::KeyRange, Format::GeneratorRecord::MakeRange(region.lowKey, region.highKey));
    // Generators left out take the format's default, so centre pan, no attenuation and no tune
    // need no record.
    if (pan != 0)
    {
        AddSigned(tables, Generator::Pan, pan);
    }
    // A sample cannot be made louder than it is: only attenuation is carried.
    const long attenuation = std::lround(-region.levelDecibels / Format::AttenuationDecibelsPerUnit);
    // A level above 0 dB gives a negative number here and is clamped to 0, which ZoneWarnings
    // reports to the user.
    if (attenuation != 0)
    {
        AddSigned(tables, Generator::InitialAttenuation,
                  static_cast<int>(std::clamp<long>(attenuation, 0, MostAttenuation)));
    }
    // Coarse and fine tune are separate generators that add up. The clamp covers the semitones
    // alone, and the cents are kept even when it takes effect.
    const InstrumentPlan::SplitTune tune = InstrumentPlan::Split(region.tuneCents);
    if (tune.semitones != 0)
    {
        AddSigned(tables, Generator::CoarseTune,
                  static_cast<int>(std::clamp<long>(tune.semitones, -MostSemitones, MostSemitones)));
    }
    if (tune.cents != 0)
    {
        AddSigned(tables, Generator::FineTune, static_cast<int>(tune.cents));
    }
    // The default scale is 100 cents per key. Zero makes every key of the zone sound at the same
    // pitch.
    if (!region.tracksKeys)
    {
        AddSigned(tables, Generator::ScaleTuning, 0);
    }
    Add(tables, Generator::SampleModes,
        static_cast<std::uint16_t>(isLooped ? Format::SampleMode::Loop : Format::SampleMode::NoLoop));
    // Written for each zone because regions can share one sound, and with it one sample header,
    // yet have different root keys. It takes precedence over the key in that header.
    AddSigned(tables, Generator::OverridingRootKey, region.rootKey);
    // Ends the zone: a generator added after this one would be ignored by readers, so new
    // generators belong above it.
    Add(tables, Generator::SampleId, static_cast<std::uint16_t>(sampleHeader));
}

// Gives at most one message, with the level checked first. An empty string means there is nothing
// to report, which AddZones tests for.
stdext::tstring ZoneWarnings(const Region& region, const stdext::tstring& soundName)
{
    const stdext::tstring keys = L"keys " + std::to_wstring(region.lowKey) + L" to " +
                                 std::to_wstring(region.highKey) + L" (" + soundName + L")";
    if (region.levelDecibels > 0.0)
    {
        return keys + L": a level above 0 dB cannot be carried; they play at 0 dB";
    }
    // The limit is 12050 cents: 120 semitones of coarse tune, with half a semitone left to the
    // fine tune. Exactly 12050 passes without a warning.
    if (std::abs(region.tuneCents) > (MostSemitones + 0.5) * CentsPerSemitone)
    {
        return keys + L": a tune beyond 120 semitones cannot be carried; they play 120 semitones off";
    }
    return {};
}

// The one place where points are added, so that both vectors grow together and the same index
// means the same point in each.
void AppendPoint(Tables& tables, float value)
{
    using Orbilex::Audio::AudioSampleInfo;
    if (!tables.lowBytes)
    {
        tables.points.push_back(AudioSampleInfo<std::int16_t>::Convert<float>(value));
        return;
    }
    // A 24-bit point is split into its upper 16 bits and its low byte, which the "sm24" chunk holds.
    const std::int32_t point = AudioSampleInfo<Orbilex::Audio::Monaural24BitSample>::Convert<float>(value);
    // For example, 0x123456 becomes 0x1234 and 0x56. The shift keeps the sign, so -1 becomes -1
    // with a low byte of 0xFF, and upper * 256 + low gives the point back.
    tables.points.push_back(static_cast<std::int16_t>(point >> 8));
    tables.lowBytes->push_back(static_cast<std::uint8_t>(point & 0xFF));
}

// The points of one sample, followed by the loop's guard points and the padding of zeros.
void AppendPoints(Tables& tables, const DataModels::ExportedSample& rendering)
{
    const auto& values = rendering.GetValues();
    for (const float value : values)
    {
        AppendPoint(tables, value);
    }
    if (rendering.IsLooped())
    {
        const std::size_t loopLength = values.size() - rendering.GetLoopPoint();
        for (std::size_t k = 0; k < LoopGuardPoints; ++k)
        {
            // The remainder wraps around loops shorter than the guard: a loop of three points A,
            // B, C is followed by A B C A B C A B.
            AppendPoint(tables, values[rendering.GetLoopPoint() + k % loopLength]);
        }
    }
    // The zeros keep a player that reads a little past the end of this sample from reaching the
    // next one in the shared chunk.
    for (std::size_t k = 0; k < Format::SamplePadding; ++k)
    {
        AppendPoint(tables, 0.0f);
    }
}

// Positions count points from the start of the shared chunk, not bytes, and an end lies one past
// the last point. With start 1000, 500 values and a loop point of 100, the sample ends at 1500 and
// loops from 1100 to 1500. The guard points and the padding lie beyond the end. Type and link keep
// their defaults until AddSounds links a stereo pair.
Format::SampleHeader SampleHeaderFor(const std::string& name, const DataModels::ExportedSample& rendering,
                                     std::uint32_t start, int unityKey)
{
    Format::SampleHeader header;
    header.name = ToName(name);
    header.start = start;
    header.end = start + static_cast<std::uint32_t>(rendering.GetValues().size());
    header.loopStart =
        start + static_cast<std::uint32_t>(rendering.IsLooped() ? rendering.GetLoopPoint() : 0);
    header.loopEnd = header.end;
    header.samplingRate = static_cast<std::uint32_t>(rendering.GetFileRate());
    header.originalKey = static_cast<std::uint8_t>(unityKey);
    // The clamp keeps the cents below a semitone and within the signed byte of the field.
    header.pitchCorrection =
        static_cast<std::int8_t>(std::clamp<long>(std::lround(rendering.GetTuneCents()), -99, 99));
    return header;
}

// Each sound's points and sample headers; a stereo sound's right side follows its left, linked to it.
// Returns the first header of each sound.
std::vector<std::size_t> AddSounds(Tables& tables, const InstrumentExport& instrument)
{
    std::vector<std::size_t> firstHeaders;
    const auto& sounds = instrument.GetPlan().GetSounds();
    for (std::size_t number = 0; number < sounds.size(); ++number)
    {
        const InstrumentPlan::Sound& sound = sounds[number];
        const stdext::tstring name = instrument.GetSoundName(number);
        const int unityKey = instrument.GetUnityKey(number);
        const DataModels::ExportedSample* right = instrument.GetRightRendering(sound);
        // A side's name keeps its suffix within the format's 20 characters.
        const auto sideName = [&](Side side)
        {
            return stdext::to_utf8(
                right == nullptr
                    ? name
                    : StereoPair::SideName(name.substr(0, Format::NameSize - StereoPair::LeftSuffix.size()),
                                           side));
        };
        // Taken before the headers are added. A mono, a stereo and a mono sound give 0, 1 and 3,
        // as the stereo one takes two headers.
        firstHeaders.push_back(tables.samples.size());
        const DataModels::ExportedSample& left = instrument.GetRendering(sound.sampleId);
        // The header comes before the points because its start is the number of points stored so
        // far.
        tables.samples.push_back(SampleHeaderFor(sideName(Side::Left), left,
                                                 static_cast<std::uint32_t>(tables.points.size()), unityKey));
        AppendPoints(tables, left);
        if (right != nullptr)
        {
            tables.samples.push_back(SampleHeaderFor(
                sideName(Side::Right), *right, static_cast<std::uint32_t>(tables.points.size()), unityKey));
            AppendPoints(tables, *right);
            // These references are taken after both headers are in the vector, as adding one may
            // move the others. With the left header at 1 and the right at 2, the size is 3, so the
            // left links to 2 and the right to 1.
            auto& leftHeader = tables.samples[tables.samples.size() - 2];
            auto& rightHeader = tables.samples.back();
            leftHeader.type = static_cast<std::uint16_t>(Format::SampleType::Left);
            leftHeader.link = static_cast<std::uint16_t>(tables.samples.size() - 1);
            rightHeader.type = static_cast<std::uint16_t>(Format::SampleType::Right);
            rightHeader.link = static_cast<std::uint16_t>(tables.samples.size() - 2);
        }
    }
    // The terminal record comes after the last sound and is not counted in firstHeaders, so no
    // zone can refer to it.
    Format::SampleHeader terminalSample;
    terminalSample.name = ToName("EOS");
    terminalSample.type = 0;
    tables.samples.push_back(terminalSample);
    return firstHeaders;
}

// An instrument zone per region, two for a stereo sound, each side panned to its side.
void AddZones(Tables& tables, const InstrumentExport& instrument,
              const std::vector<std::size_t>& firstHeaders)
{
    for (const Region& region : instrument.GetPlan().GetRegions())
    {
        const InstrumentPlan::Sound& sound = instrument.GetPlan().GetSounds()[region.sound];
        // The left side's loop decides the mode of both zones of a stereo sound.
        const bool isLooped = instrument.GetRendering(sound.sampleId).IsLooped();
        const std::size_t header = firstHeaders[region.sound];
        if (sound.rightSampleId)
        {
            AddZone(tables, region, -FullPan, isLooped, header);
            // Relies on AddSounds placing the right header directly after the left one.
            AddZone(tables, region, FullPan, isLooped, header + 1);
        }
        else
        {
            // A sound with one recording may still be one side of a pair, in which case the
            // region's side pans it fully.
            const std::int16_t pan = region.side == Side::Left    ? -FullPan
                                     : region.side == Side::Right ? FullPan
                                                                  : 0;
            AddZone(tables, region, pan, isLooped, header);
        }
        // Checked per region rather than per zone, so a stereo region warns once.
        if (stdext::tstring warning = ZoneWarnings(region, instrument.GetSoundName(region.sound));
            !warning.empty())
        {
            tables.warnings.push_back(std::move(warning));
        }
    }
    // The closing bag has to be taken before the two terminal records are added, so that it points
    // at them and the last real zone ends just before them.
    tables.bags.push_back({static_cast<std::uint16_t>(tables.generators.size()),
                           static_cast<std::uint16_t>(tables.modulators.size())});
    tables.generators.push_back({});
    tables.modulators.push_back({});
}

// The one preset, whose one zone plays the one instrument, then the instrument's tables and the samples.
void AppendPresetTables(Chunk& presetData, const std::string& presetName, const Tables& tables)
{
    Format::PresetHeader preset;
    preset.name = ToName(presetName);
    Format::PresetHeader terminalPreset;
    terminalPreset.name = ToName("EOP");
    // The first preset owns the bags from its own index, 0, up to this one, which makes one zone.
    terminalPreset.bagIndex = 1;
    AppendTable(presetData, Format::PresetHeadersId, std::vector{preset, terminalPreset});
    // The zone starts at generator 0 and the closing bag at generator 1, so it holds the single
    // generator that names instrument 0, and no modulators.
    AppendTable(presetData, Format::PresetBagsId, std::vector<Format::Bag>{{0, 0}, {1, 0}});
    AppendTable(presetData, Format::PresetModulatorsId, std::vector<Format::Modulator>(1));
    AppendTable(
        presetData, Format::PresetGeneratorsId,
        std::vector<Format::GeneratorRecord>{{static_cast<std::uint16_t>(Generator::Instrument), 0}, {}});
    Format::InstrumentHeader instrumentHeader;
    instrumentHeader.name = ToName(presetName);
    Format::InstrumentHeader terminalInstrument;
    terminalInstrument.name = ToName("EOI");
    // The index of the terminal bag: three zones make four bags, so the instrument's zones end at
    // 3.
    terminalInstrument.bagIndex = static_cast<std::uint16_t>(tables.bags.size() - 1);
    // The format fixes the order of these tables, so a table cannot be moved within the list.
    AppendTable(presetData, Format::InstrumentsId, std::vector{instrumentHeader, terminalInstrument});
    AppendTable(presetData, Format::InstrumentBagsId, tables.bags);
    AppendTable(presetData, Format::InstrumentModulatorsId, tables.modulators);
    AppendTable(presetData, Format::InstrumentGeneratorsId, tables.generators);
    AppendTable(presetData, Format::SampleHeadersId, tables.samples);
}

} // namespace

std::vector<stdext::tstring> SoundFontWriter::Write(const InstrumentExport& instrument,
                                                    const stdext::tstring& fileName,
                                                    Orbilex::Multimedia::WaveBitDepth bitDepth)
{
    using Orbilex::Multimedia::WaveBitDepth;
    // The tables can hold 16-bit points, or 16-bit points with low bytes, and no other depth.
    _ThrowIfFalse(bitDepth == WaveBitDepth::Integer16 || bitDepth == WaveBitDepth::Integer24);
    const bool isTwentyFourBit = bitDepth == WaveBitDepth::Integer24;
    Tables tables;
    if (isTwentyFourBit)
    {
        tables.lowBytes.emplace();
    }
    // The tables are complete before the file is opened, so an error while building them leaves
    // the target file untouched.
    AddZones(tables, instrument, AddSounds(tables, instrument));

    const std::string presetName = stdext::to_utf8(instrument.GetPlan().GetName());
    Orbilex::Core::FileStream file(fileName, Orbilex::Core::Stream::Mode::Write);
    Orbilex::Multimedia::RiffStream riff(Format::FormType);
    riff.Attach(file);
    Chunk& root = *riff.GetRoot();
    Chunk& info = CreateList(root, Format::InfoListType);
    // Low bytes need the minor version that introduced them; 16-bit files keep the tag's default.
    Append(info.CreateChild<Chunk>(Format::VersionId),
           isTwentyFourBit ? Format::VersionTag{2, Format::TwentyFourBitMinorVersion} : Format::VersionTag{});
    AppendText(info, Format::EngineId, "EMU8000");
    AppendText(info, Format::NameId, presetName);
    // The format expects the information, the sample data and the preset data in this order.
    Chunk& sampleData = CreateList(root, Format::SampleDataListType);
    sampleData.CreateChild<Chunk>(Format::SamplesId)
        .Write(tables.points.size() * sizeof(std::int16_t), tables.points.data());
    if (tables.lowBytes)
    {
        // The chunk's size is even, as every chunk's is.
        tables.lowBytes->resize(tables.lowBytes->size() + tables.lowBytes->size() % 2, 0);
        sampleData.CreateChild<Chunk>(Format::Samples24Id)
            .Write(tables.lowBytes->size(), tables.lowBytes->data());
    }
    AppendPresetTables(CreateList(root, Format::PresetDataListType), presetName, tables);
    // The RIFF stream lets go of the file before the file is closed, as it works on the file while
    // attached.
    riff.Detach();
    file.Close();
    return tables.warnings;
}

} // namespace Velmora::Core::Tools
