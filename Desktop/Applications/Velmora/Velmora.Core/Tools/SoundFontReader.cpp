/*
 * Turns a SoundFont 2 file into checked tables, then describes one preset at a time as regions,
 * recordings and warnings. The constructor walks the RIFF chunks, decodes the tables and checks
 * the indices between them; a file it cannot use is refused by exception there. Describe can
 * therefore follow preset to zone to instrument to zone to sample without testing each step again.
 * Points are not loaded with the tables: each recording carries a function that opens the file
 * again and reads them when called, so the file must stay in place after the reader is gone.
 */
#include "Tools/SoundFontReader.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Multimedia/RiffStream.Chunk.h"
#include "Orbilex/Multimedia/RiffStream.RiffChunk.h"
#include "Orbilex/Multimedia/RiffStream.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"

namespace Velmora::Core::Tools
{
namespace
{

using Format = SoundFontFormat;
using Generator = Format::Generator;
using Orbilex::Core::FileStream;
using Orbilex::Core::Stream;
using Orbilex::Multimedia::RiffStream;
using Chunk = RiffStream::Chunk;

// Sizes the value array of a zone. A generator number at or above EndOperator has no slot in it,
// so ZonesOf passes over such records.
constexpr std::size_t GeneratorCount = static_cast<std::size_t>(Generator::EndOperator);
// The two divisors put 16-bit and 24-bit points on one scale: -32768 / 32768 and -8388608 /
// 8388608 are both -1, so a sample's level does not depend on whether it has low bytes.
constexpr double FullScale16 = 32768.0;
constexpr double FullScale24 = 8388608.0;
constexpr int ByteBits = 8;

// Callers rely on this never returning: ReadTable, for one, uses its chunk pointer straight after
// the null check that ends here.
[[noreturn]] void Refuse(const stdext::tstring& message)
{
    throw Tarvenel::ComponentModel::PresentationComException(message, Orbilex::Core::E_FAIL);
}

// The id holds its first character in its lowest byte, so rising shifts give the text from left to
// right. Callers that want the word "list" cut the last five characters, so the ending must stay a
// five-letter word.
stdext::tstring NameOf(std::uint32_t id)
{
    stdext::tstring name = L"\"";
    for (int byte = 0; byte < 4; ++byte)
    {
        const auto character = static_cast<wchar_t>((id >> (ByteBits * byte)) & 0xFF);
        // A damaged id can hold any byte; those outside printable ASCII show as a question mark so
        // that the message stays readable.
        name += character >= 0x20 && character < 0x7F ? character : L'?';
    }
    return name + L"\" chunk";
}

stdext::tstring Text(const Format::Name& name)
{
    return stdext::from_utf8(Format::ToString(name));
}

// A "LIST" chunk's type, read through the chunk; 0 when it has none.
std::uint32_t ListTypeOf(Chunk& list)
{
    std::uint32_t type = 0;
    list.Seek(list.GetDataPosition(), Stream::Origin::Begin);
    // A size below four bytes and a file that ends inside them both count as no type. The
    // constructor then skips the list, and DescribeChunk falls back to the chunk's id.
    if (list.GetSize() < static_cast<std::int64_t>(sizeof(type)) ||
        list.Read(sizeof(type), &type) != sizeof(type))
    {
        return 0;
    }
    return type;
}

// "the \"pdta\" list" for a list whose type can be read, "the \"smpl\" chunk" for another chunk.
stdext::tstring DescribeChunk(Chunk& chunk)
{
    const std::uint32_t type = chunk.GetId() == SoundFontFormat::ListId ? ListTypeOf(chunk) : 0;
    if (type == 0)
    {
        return L"the " + NameOf(chunk.GetId());
    }
    const stdext::tstring name = NameOf(type);
    return L"the " + name.substr(0, name.size() - 5) + L"list";
}

// The chunks inside a chunk, from the position to the end (at most the file's): each header must lie whole
// there and each chunk's data too, so that no size read later points beyond what holds it.
std::vector<Chunk*> ReadChildren(Chunk& parent, std::int64_t position, const stdext::tstring& parentName)
{
    // A header may claim more than the file has: a parent that claims to reach offset 1000 in a
    // file of 600 bytes is walked only to 600.
    const std::int64_t end = std::min(parent.GetEndPosition(), parent.GetStream().GetSize());
    // The pointers own nothing. They point at chunks that CreateChild hands out by reference, and
    // the constructor keeps its RiffStream for as long as it uses them.
    std::vector<Chunk*> children;
    while (position + Chunk::HeaderSize <= end)
    {
        parent.Seek(position, Stream::Origin::Begin);
        std::uint32_t id = 0;
        parent.Read(sizeof(id), &id);
        // Reading the id moved the position, so it is set back for CreateChild to start at the
        // chunk's header.
        parent.Seek(position, Stream::Origin::Begin);
        Chunk& child = parent.CreateChild<Chunk>(id);
        // A list cut short is walked as far as the file goes, so that the chunk cut inside it is named.
        if (child.GetEndPosition() > end && id != SoundFontFormat::ListId)
        {
            Refuse(DescribeChunk(child) + L" is cut short: it claims " + std::to_wstring(child.GetSize()) +
                   L" bytes, and " + parentName + L" holds " +
                   std::to_wstring(std::max<std::int64_t>(end - child.GetDataPosition(), 0)) + L" of them");
        }
        children.push_back(&child);
        // A RIFF chunk of odd size is followed by a pad byte that its size does not count: after 5
        // bytes of data the next header starts 6 bytes from where the data began.
        position = child.GetEndPosition() + (child.GetSize() & 1);
    }
    // A single byte left over is let pass; more than that, yet too few for a header, is refused.
    // After a cut list the position already lies at or beyond the end, so this stays quiet and the
    // constructor reports the cut.
    if (position < end - 1)
    {
        Refuse(parentName + L" ends in " + std::to_wstring(end - position) + L" bytes that are no chunk");
    }
    return children;
}

// The first match wins, and null means there is none. Lists all share one id, so this cannot tell
// them apart; the constructor sorts them by type instead.
Chunk* FindChild(const std::vector<Chunk*>& chunks, std::uint32_t id)
{
    const auto found =
        std::find_if(chunks.begin(), chunks.end(), [id](const Chunk* chunk) { return chunk->GetId() == id; });
    return found != chunks.end() ? *found : nullptr;
}

// The chunk's records; refused when it is missing, holds no whole number of records or lacks the terminal
// record that closes every table.
template <class Record>
std::vector<Record> ReadTable(const std::vector<Chunk*>& chunks, std::uint32_t id, bool isCut)
{
    constexpr std::size_t recordSize = Format::SizeOf<Record>();
    Chunk* chunk = FindChild(chunks, id);
    if (chunk == nullptr)
    {
        Refuse(L"the \"pdta\" list has no " + NameOf(id) +
               (isCut ? L": the file is cut short before it" : L""));
    }
    // ReadChildren has already refused a chunk whose data runs past its list or the file, so the
    // buffer made from this size is no larger than what the file holds.
    const auto size = static_cast<std::size_t>(chunk->GetSize());
    // Zero needs its own test because 0 % recordSize is 0. Past this point the result has at least
    // one record, which the loops that stop before the terminal record count on.
    if (size % recordSize != 0 || size == 0)
    {
        Refuse(L"the " + NameOf(id) + L" holds " + std::to_wstring(size) + L" bytes, not a whole number of " +
               std::to_wstring(recordSize) + L"-byte records ending in a terminal one");
    }
    std::vector<std::uint8_t> bytes(size);
    chunk->Seek(chunk->GetDataPosition(), Stream::Origin::Begin);
    if (chunk->Read(size, bytes.data()) != size)
    {
        Refuse(L"the " + NameOf(id) + L" cannot be read whole");
    }
    std::vector<Record> records;
    records.reserve(size / recordSize);
    for (std::size_t offset = 0; offset < size; offset += recordSize)
    {
        // The step is the record's size in the file, from Format::SizeOf, not sizeof of the
        // struct, so padding in the struct cannot shift the fields.
        records.push_back(Format::Decode<Record>(
            std::span<const std::uint8_t, recordSize>(bytes.data() + offset, recordSize)));
    }
    return records;
}

// Each zone's first record index must not fall behind the one before, and the last must lie in the table
// (its terminal record included).
template <class Record, class Index>
void CheckRuns(const std::vector<Record>& records, Index index, std::size_t tableSize, std::uint32_t id,
               std::uint32_t tableId)
{
    // A record's run goes from its own index up to the next record's. With a table of 5, the
    // indices 0, 2, 4 pass and give the runs 0-1 and 2-3; 0, 3, 2 is refused at record 2, and an
    // index of 5 at once. Equal neighbours are allowed and give an empty run.
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        const std::size_t value = index(records[i]);
        if (value >= tableSize)
        {
            Refuse(L"the " + NameOf(id) + L": record " + std::to_wstring(i) + L" points at record " +
                   std::to_wstring(value) + L" of the " + NameOf(tableId) + L", which holds " +
                   std::to_wstring(tableSize));
        }
        if (i > 0 && value < index(records[i - 1]))
        {
            Refuse(L"the " + NameOf(id) + L": record " + std::to_wstring(i) + L" goes back to record " +
                   std::to_wstring(value) + L" of the " + NameOf(tableId));
        }
    }
}

// Readable names of the generators that the import leaves out.
stdext::tstring GeneratorName(std::size_t generator)
{
    static const std::map<Generator, const wchar_t*> names{
        {Generator::ModulationLfoToPitch, L"modulation LFO to pitch"},
        {Generator::VibratoLfoToPitch, L"vibrato LFO to pitch"},
        {Generator::ModulationEnvelopeToPitch, L"modulation envelope to pitch"},
        {Generator::InitialFilterCutoff, L"filter cutoff"},
        {Generator::InitialFilterResonance, L"filter resonance"},
        {Generator::ModulationLfoToFilterCutoff, L"modulation LFO to filter cutoff"},
        {Generator::ModulationEnvelopeToFilterCutoff, L"modulation envelope to filter cutoff"},
        {Generator::ModulationLfoToVolume, L"modulation LFO to volume"},
        {Generator::ChorusEffectsSend, L"chorus send"},
        {Generator::ReverbEffectsSend, L"reverb send"},
        {Generator::Pan, L"pan"},
        {Generator::DelayModulationLfo, L"modulation LFO delay"},
        {Generator::FrequencyModulationLfo, L"modulation LFO frequency"},
        {Generator::DelayVibratoLfo, L"vibrato LFO delay"},
        {Generator::FrequencyVibratoLfo, L"vibrato LFO frequency"},
        {Generator::DelayModulationEnvelope, L"modulation envelope delay"},
        {Generator::AttackModulationEnvelope, L"modulation envelope attack"},
        {Generator::HoldModulationEnvelope, L"modulation envelope hold"},
        {Generator::DecayModulationEnvelope, L"modulation envelope decay"},
        {Generator::SustainModulationEnvelope, L"modulation envelope sustain"},
        {Generator::ReleaseModulationEnvelope, L"modulation envelope release"},
        {Generator::KeyToModulationEnvelopeHold, L"key to modulation envelope hold"},
        {Generator::KeyToModulationEnvelopeDecay, L"key to modulation envelope decay"},
        {Generator::DelayVolumeEnvelope, L"volume envelope delay"},
        {Generator::AttackVolumeEnvelope, L"volume envelope attack"},
        {Generator::HoldVolumeEnvelope, L"volume envelope hold"},
        {Generator::DecayVolumeEnvelope, L"volume envelope decay"},
        {Generator::SustainVolumeEnvelope, L"volume envelope sustain"},
        {Generator::ReleaseVolumeEnvelope, L"volume envelope release"},
        {Generator::KeyToVolumeEnvelopeHold, L"key to volume envelope hold"},
        {Generator::KeyToVolumeEnvelopeDecay, L"key to volume envelope decay"},
        {Generator::KeyNumber, L"fixed key"},
        {Generator::Velocity, L"fixed velocity"},
        {Generator::ScaleTuning, L"scale tuning"},
        {Generator::ExclusiveClass, L"exclusive class"},
    };
    // A number without an entry is still reported, as "generator" and the number, so nothing that
    // Note counts is lost for want of a name.
    const auto found = names.find(static_cast<Generator>(generator));
    return found != names.end() ? stdext::tstring(found->second) : L"generator " + std::to_wstring(generator);
}

// The generators that the regions carry; every other one set to other than its default is warned of.
bool IsRepresented(Generator generator)
{
    // Each generator listed here is read by MakeRegion or Describe. One added here but not read
    // there would be dropped without a warning. Pan is missing on purpose, as Note treats it by
    // whether the region became stereo.
    switch (generator)
    {
    case Generator::StartAddressOffset:
    case Generator::EndAddressOffset:
    case Generator::StartLoopAddressOffset:
    case Generator::EndLoopAddressOffset:
    case Generator::StartAddressCoarseOffset:
    case Generator::EndAddressCoarseOffset:
    case Generator::StartLoopAddressCoarseOffset:
    case Generator::EndLoopAddressCoarseOffset:
    case Generator::Instrument:
    case Generator::KeyRange:
    case Generator::VelocityRange:
    case Generator::InitialAttenuation:
    case Generator::CoarseTune:
    case Generator::FineTune:
    case Generator::SampleId:
    case Generator::SampleModes:
    case Generator::OverridingRootKey:
        return true;
    default:
        return false;
    }
}

// The value that counts as "not set" when Note compares. Without the 13500, for example, a zone
// that spells out the default filter cutoff would be reported as setting something.
std::int16_t DefaultOf(Generator generator)
{
    constexpr std::int16_t noTime = -12000;
    switch (generator)
    {
    case Generator::InitialFilterCutoff:
        return 13500;
    case Generator::DelayModulationLfo:
    case Generator::DelayVibratoLfo:
    case Generator::DelayModulationEnvelope:
    case Generator::AttackModulationEnvelope:
    case Generator::HoldModulationEnvelope:
    case Generator::DecayModulationEnvelope:
    case Generator::ReleaseModulationEnvelope:
    case Generator::DelayVolumeEnvelope:
    case Generator::AttackVolumeEnvelope:
    case Generator::HoldVolumeEnvelope:
    case Generator::DecayVolumeEnvelope:
    case Generator::ReleaseVolumeEnvelope:
        return noTime;
    case Generator::KeyNumber:
    case Generator::Velocity:
    case Generator::OverridingRootKey:
        return -1;
    case Generator::ScaleTuning:
        return 100;
    default:
        return 0;
    }
}

// The generators of one zone, each at most once; a later record of the same generator replaces an earlier.
struct Zone
{
    // An empty slot differs from 0: Over must not let an absent value hide the global one, and
    // SplitGlobal tests for presence because instrument 0 and sample 0 are valid.
    std::array<std::optional<std::uint16_t>, GeneratorCount> values{};
    std::size_t modulatorCount = 0;

    std::optional<std::uint16_t> Get(Generator generator) const
    {
        return values[static_cast<std::size_t>(generator)];
    }
    std::int32_t Signed(Generator generator, std::int32_t fallback = 0) const
    {
        const auto value = Get(generator);
        // Amounts are stored unsigned, and the cast reads the same 16 bits as signed: 0xFF38
        // becomes -200. The fallback is returned only for an unset generator, not for one set to
        // 0.
        return value ? static_cast<std::int16_t>(*value) : fallback;
    }
    // Global values, then this zone's over them.
    Zone Over(const Zone& global) const
    {
        Zone merged = global;
        for (std::size_t i = 0; i < GeneratorCount; ++i)
        {
            if (values[i])
            {
                merged.values[i] = values[i];
            }
        }
        // Modulators are counted, not matched against each other, so the two counts are added.
        // Those of a global zone are therefore counted once for each zone merged over it.
        merged.modulatorCount = global.modulatorCount + modulatorCount;
        return merged;
    }
};

// Both ends are inclusive. The defaults span everything, so a zone that sets no range limits
// nothing when it is intersected with another.
struct Range
{
    int low = 0;
    int high = 127;
};

Range RangeOf(const Zone& zone, Generator generator)
{
    const auto value = zone.Get(generator);
    if (!value)
    {
        return {};
    }
    // The amount packs both ends into one value; wrapping it in a record borrows the record's own
    // accessors to split it.
    const Format::GeneratorRecord record{static_cast<std::uint16_t>(generator), *value};
    return {record.GetLow(), record.GetHigh()};
}

// The zones of bags first to last (exclusive), with their generators and modulator counts.
std::vector<Zone> ZonesOf(const std::vector<Format::Bag>& bags,
                          const std::vector<Format::GeneratorRecord>& generators, std::size_t first,
                          std::size_t last)
{
    // The loop reads one bag past each zone, so bags[last] must exist. CheckRuns ensures it, since
    // the header indices passed in stay below the number of bags.
    std::vector<Zone> zones;
    for (std::size_t bag = first; bag < last; ++bag)
    {
        Zone zone;
        // A bag stores only where its records begin; the next bag tells where they end. Indices 4
        // and then 7 give records 4, 5 and 6.
        for (std::size_t g = bags[bag].generatorIndex; g < bags[bag + 1].generatorIndex; ++g)
        {
            // The number comes straight from the file and is used as an array index, so larger
            // ones must be stopped here.
            if (generators[g].generator < GeneratorCount)
            {
                zone.values[generators[g].generator] = generators[g].amount;
            }
        }
        // CheckRuns has refused indices that go back, so the difference is not negative when it is
        // cast to an unsigned type.
        zone.modulatorCount =
            static_cast<std::size_t>(bags[bag + 1].modulatorIndex - bags[bag].modulatorIndex);
        zones.push_back(zone);
    }
    return zones;
}

// The first zone is the global one when it lacks the generator that ends every other zone.
std::pair<Zone, std::vector<Zone>> SplitGlobal(std::vector<Zone> zones, Generator terminal)
{
    Zone global;
    // Only the first zone can be global. Of three zones where just the second has the terminal
    // generator, the first becomes global, the second is kept and the third is dropped. Without a
    // global zone the result holds an empty one, which changes nothing in Over.
    if (!zones.empty() && !zones.front().Get(terminal))
    {
        global = zones.front();
        zones.erase(zones.begin());
    }
    // Describe dereferences the terminal generator's value without a test; this removal is what
    // makes that valid.
    std::erase_if(zones, [terminal](const Zone& zone) { return !zone.Get(terminal); });
    return {global, zones};
}

// Counts, by the generator's name, the regions that set what they cannot carry.
class LeftOut
{
public:
    // A stereo pair plays its pan as the two sides.
    void Note(const Zone& instrumentZone, const Zone& presetZone, bool isStereo)
    {
        for (std::size_t i = 0; i < GeneratorCount; ++i)
        {
            const auto generator = static_cast<Generator>(i);
            if (IsRepresented(generator) || (isStereo && generator == Generator::Pan))
            {
                continue;
            }
            // Preset values are added to the instrument's, so only the sum is compared. With the
            // cutoff unset in the instrument and -1500 in the preset, 12000 differs from 13500 and
            // is counted; 12500 and 1000 add up to the default and are not.
            const std::int32_t value =
                instrumentZone.Signed(generator, DefaultOf(generator)) + presetZone.Signed(generator);
            if (value != DefaultOf(generator))
            {
                ++counts[GeneratorName(i)];
            }
        }
        modulators += instrumentZone.modulatorCount + presetZone.modulatorCount;
    }
    void AddTo(std::vector<stdext::tstring>& warnings) const
    {
        stdext::tstring list;
        // The map is ordered by name, so the list comes out alphabetically whatever order the
        // regions had, as in "pan (3), reverb send (12)".
        for (const auto& [name, count] : counts)
        {
            list += (list.empty() ? L"" : L", ") + name + L" (" + std::to_wstring(count) + L")";
        }
        if (!list.empty())
        {
            warnings.push_back(L"left out, as a zone has nothing like them (regions that set them): " + list);
        }
        if (modulators > 0)
        {
            warnings.push_back(L"modulators left out: " + std::to_wstring(modulators));
        }
    }

private:
    std::map<stdext::tstring, std::size_t> counts;
    std::size_t modulators = 0;
};

// Where the points lie: the reader's file, its 16-bit points and their low bytes (none below 0).
struct PointSource
{
    stdext::tstring path;
    // Both positions are byte offsets from the start of the file, so they also hold for a stream
    // opened later on the same path.
    std::int64_t pointsPosition;
    std::int64_t lowBytesPosition;
};

// Opens its own stream on each call, so calls share no read position and the file is held only
// while it is read. It needs start <= end, which CheckIndices has checked for samples that lie in
// the file; otherwise the unsigned count would wrap.
std::vector<float> ReadPoints(const PointSource& source, const Format::SampleHeader& sample)
{
    const std::size_t count = sample.end - sample.start;
    std::vector<std::int16_t> words(count);
    // An empty vector stands for "no low bytes" from here on, so the rest of the function tests
    // the vector and not the position again.
    std::vector<std::uint8_t> lowBytes(source.lowBytesPosition >= 0 ? count : 0);
    FileStream file(source.path, Stream::Mode::Read);
    // The sample header counts points, not bytes: point 1000 lies 2000 bytes into the words but
    // 1000 bytes into the low bytes. The 64-bit factor keeps the doubling from overflowing 32
    // bits.
    file.Seek(source.pointsPosition + 2 * std::int64_t{sample.start}, Stream::Origin::Begin);
    bool complete = file.Read(count * sizeof(std::int16_t), words.data()) == count * sizeof(std::int16_t);
    if (!lowBytes.empty())
    {
        file.Seek(source.lowBytesPosition + std::int64_t{sample.start}, Stream::Origin::Begin);
        complete = complete && file.Read(count, lowBytes.data()) == count;
    }
    // The constructor checked the ranges against the file as it was then; it may have been
    // shortened or replaced since.
    if (!complete)
    {
        Refuse(L"the points of sample \"" + Text(sample.name) + L"\" can no longer be read whole");
    }
    std::vector<float> points(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        // The word gives the upper 16 of 24 bits and the low byte is added unsigned, for negative
        // words too: 1 and 128 give 384, while -1 and 255 give -256 + 255 = -1.
        points[i] = lowBytes.empty() ? static_cast<float>(words[i] / FullScale16)
                                     : static_cast<float>((words[i] * 256 + lowBytes[i]) / FullScale24);
    }
    return points;
}

} // namespace

// The steps go from the outside in: form, chunks, lists, version, tables, cut, indices. Each step
// relies on those before it, and an early refusal can name the part that is broken. The tables
// filled here are only read afterwards.
SoundFontReader::SoundFontReader(const stdext::tstring& path) : path(path)
{
    // Opened outside the try block, so that a file that cannot be opened keeps its own error and
    // is not reported as a file of the wrong form.
    FileStream file(path, Stream::Mode::Read);
    RiffStream riff(Format::FormType);
    try
    {
        riff.Attach(file);
    }
    catch (const Orbilex::Core::ComException&)
    {
        Refuse(L"no SoundFont 2 file: it does not begin with a RIFF header of form \"sfbk\"");
    }
    RiffStream::RiffChunk& root = *riff.GetRoot();
    const auto lists = ReadChildren(root, root.GetDataPosition() + RiffStream::RiffChunk::FormTypeSize,
                                    L"the \"RIFF\" chunk");
    std::map<std::uint32_t, std::vector<Chunk*>> contents;
    std::optional<stdext::tstring> cutList;
    for (Chunk* chunk : lists)
    {
        const std::uint32_t type = chunk->GetId() == Format::ListId ? ListTypeOf(*chunk) : 0;
        // ReadChildren lets a cut list through, and it is not refused here either: looking inside
        // may still name the exact chunk that is cut or missing, which tells the user more.
        if (chunk->GetEndPosition() > file.GetSize())
        {
            cutList = DescribeChunk(*chunk);
        }
        // The first list of a type wins and later ones are ignored. Keying by type also means that
        // the lists may stand in any order in the file.
        if (type != 0 && !contents.contains(type))
        {
            contents[type] =
                ReadChildren(*chunk, chunk->GetDataPosition() + sizeof(type), DescribeChunk(*chunk));
        }
    }
    for (const std::uint32_t type :
         {Format::InfoListType, Format::SampleDataListType, Format::PresetDataListType})
    {
        if (!contents.contains(type))
        {
            const stdext::tstring name = NameOf(type);
            Refuse(L"the file has no " + name.substr(0, name.size() - 5) + L"list");
        }
    }
    if (const Chunk* version = FindChild(contents[Format::InfoListType], Format::VersionId))
    {
        Format::VersionTag tag;
        std::array<std::uint8_t, Format::SizeOf<Format::VersionTag>()> bytes{};
        file.Seek(version->GetDataPosition(), Stream::Origin::Begin);
        if (version->GetSize() >= static_cast<std::int64_t>(bytes.size()) &&
            file.Read(bytes.size(), bytes.data()) == bytes.size())
        {
            tag = Format::Decode<Format::VersionTag>(bytes);
        }
        if (tag.major != 2)
        {
            Refuse(L"the " + NameOf(Format::VersionId) + L" gives version " + std::to_wstring(tag.major) +
                   L"; only version 2 files, with their points uncompressed, are read");
        }
    }
    const auto& sampleData = contents[Format::SampleDataListType];
    if (const Chunk* points = FindChild(sampleData, Format::SamplesId))
    {
        pointsPosition = points->GetDataPosition();
        // Points are 16-bit words, so the size is halved; an odd last byte belongs to no point.
        pointCount = static_cast<std::uint64_t>(points->GetSize()) / 2;
        const Chunk* lowBytes = FindChild(sampleData, Format::Samples24Id);
        // The low bytes are used only when there is one for each point, since ReadPoints takes
        // them at the same index as the words and would otherwise read past the chunk.
        if (lowBytes != nullptr && static_cast<std::uint64_t>(lowBytes->GetSize()) >= pointCount)
        {
            lowBytesPosition = lowBytes->GetDataPosition();
        }
    }
    const auto& presetData = contents[Format::PresetDataListType];
    const bool isCut = cutList.has_value();
    // The flag changes only the message for a missing table, so that a cut file is not taken for
    // one written without it.
    presetHeaders = ReadTable<Format::PresetHeader>(presetData, Format::PresetHeadersId, isCut);
    presetBags = ReadTable<Format::Bag>(presetData, Format::PresetBagsId, isCut);
    presetModulators = ReadTable<Format::Modulator>(presetData, Format::PresetModulatorsId, isCut);
    presetGenerators = ReadTable<Format::GeneratorRecord>(presetData, Format::PresetGeneratorsId, isCut);
    instruments = ReadTable<Format::InstrumentHeader>(presetData, Format::InstrumentsId, isCut);
    instrumentBags = ReadTable<Format::Bag>(presetData, Format::InstrumentBagsId, isCut);
    instrumentModulators = ReadTable<Format::Modulator>(presetData, Format::InstrumentModulatorsId, isCut);
    instrumentGenerators =
        ReadTable<Format::GeneratorRecord>(presetData, Format::InstrumentGeneratorsId, isCut);
    sampleHeaders = ReadTable<Format::SampleHeader>(presetData, Format::SampleHeadersId, isCut);
    // Reached only when all the tables were read whole although a list claims to go on past the
    // end of the file.
    if (cutList)
    {
        Refuse(*cutList + L" is cut short: the file ends before it does");
    }
    // Compares tables with one another, so all of them must be loaded first.
    CheckIndices();
    // The last header is the terminal record; it is no preset, and its bag index only closes the
    // zones of the one before it. Because nothing else is skipped, presets[i] and presetHeaders[i]
    // are the same preset, which Describe relies on.
    for (std::size_t i = 0; i + 1 < presetHeaders.size(); ++i)
    {
        presets.push_back({presetHeaders[i].bank, presetHeaders[i].program, Text(presetHeaders[i].name)});
    }
}

void SoundFontReader::CheckIndices() const
{
    // Generic because preset and instrument headers are different types that both have a bagIndex.
    const auto bagIndex = [](const auto& header) { return std::size_t{header.bagIndex}; };
    const auto generatorIndex = [](const Format::Bag& bag) { return std::size_t{bag.generatorIndex}; };
    const auto modulatorIndex = [](const Format::Bag& bag) { return std::size_t{bag.modulatorIndex}; };
    CheckRuns(presetHeaders, bagIndex, presetBags.size(), Format::PresetHeadersId, Format::PresetBagsId);
    CheckRuns(presetBags, generatorIndex, presetGenerators.size(), Format::PresetBagsId,
              Format::PresetGeneratorsId);
    CheckRuns(presetBags, modulatorIndex, presetModulators.size(), Format::PresetBagsId,
              Format::PresetModulatorsId);
    CheckRuns(instruments, bagIndex, instrumentBags.size(), Format::InstrumentsId, Format::InstrumentBagsId);
    CheckRuns(instrumentBags, generatorIndex, instrumentGenerators.size(), Format::InstrumentBagsId,
              Format::InstrumentGeneratorsId);
    CheckRuns(instrumentBags, modulatorIndex, instrumentModulators.size(), Format::InstrumentBagsId,
              Format::InstrumentModulatorsId);
    // What the zones name: an instrument (not the terminal one), a sample (likewise).
    const auto checkNamed = [](const std::vector<Format::GeneratorRecord>& generators, Generator generator,
                               std::size_t tableSize, std::uint32_t id, std::uint32_t tableId)
    {
        for (std::size_t i = 0; i < generators.size(); ++i)
        {
            // The record after the named one must exist too, as Describe reads it for the end of
            // an instrument's zones. In a table of 4, record 2 passes and record 3, the terminal
            // one, is refused. Adding 1u keeps an amount of 65535 from wrapping.
            if (generators[i].generator == static_cast<std::uint16_t>(generator) &&
                generators[i].amount + 1u >= tableSize)
            {
                Refuse(L"the " + NameOf(id) + L": record " + std::to_wstring(i) + L" names record " +
                       std::to_wstring(generators[i].amount) + L" of the " + NameOf(tableId) +
                       L", which holds " + std::to_wstring(tableSize - 1) + L" and its terminal record");
            }
        }
    };
    checkNamed(presetGenerators, Generator::Instrument, instruments.size(), Format::PresetGeneratorsId,
               Format::InstrumentsId);
    checkNamed(instrumentGenerators, Generator::SampleId, sampleHeaders.size(),
               Format::InstrumentGeneratorsId, Format::SampleHeadersId);
    for (std::size_t i = 0; i + 1 < sampleHeaders.size(); ++i)
    {
        const Format::SampleHeader& sample = sampleHeaders[i];
        // The points of such a sample are not in this file, so its range cannot be checked against
        // it. Describe leaves out the regions that use one, so these numbers do not reach
        // ReadPoints.
        if ((sample.type & static_cast<std::uint16_t>(Format::SampleType::RomFlag)) != 0)
        {
            continue;
        }
        // The end is exclusive, so it may equal pointCount. Loop points are not tested here:
        // MakeRegion checks them after adding the zone's offsets.
        if (sample.start > sample.end || sample.end > pointCount)
        {
            Refuse(L"the " + NameOf(Format::SampleHeadersId) + L": sample \"" + Text(sample.name) +
                   L"\" runs from point " + std::to_wstring(sample.start) + L" to " +
                   std::to_wstring(sample.end) + L", and the " + NameOf(Format::SamplesId) + L" holds " +
                   std::to_wstring(pointCount));
        }
    }
}

// Builds the description of a recording without reading a point. Rate and frame count come from
// the left sample alone; Describe passes a right one only after IsSameStretch has found both
// equal.
std::shared_ptr<const InstrumentDescription::Recording>
SoundFontReader::MakeRecording(std::size_t left, std::optional<std::size_t> right) const
{
    const Format::SampleHeader& sample = sampleHeaders[left];
    auto recording = std::make_shared<InstrumentDescription::Recording>();
    recording->name = Text(sample.name);
    if (right)
    {
        // The name the two sides share, without the side's mark that follows it.
        const stdext::tstring other = Text(sampleHeaders[*right].name);
        const auto mismatch =
            std::mismatch(recording->name.begin(), recording->name.end(), other.begin(), other.end());
        // Keeps the part before the first difference and trims separators: "Piano-L" and "Piano-R"
        // share "Piano-", which becomes "Piano". "L Piano" and "R Piano" share nothing, so the
        // left name stays whole.
        stdext::tstring common(recording->name.begin(), mismatch.first);
        while (!common.empty() && (common.back() == L' ' || common.back() == L'_' || common.back() == L'-' ||
                                   common.back() == L'(' || common.back() == L'.'))
        {
            common.pop_back();
        }
        recording->name = common.empty() ? recording->name : common;
    }
    recording->samplingRate = sample.samplingRate;
    recording->channelCount = right ? 2 : 1;
    recording->frameCount = sample.end - sample.start;
    // The recording may outlive the reader: it keeps what it needs to read.
    const PointSource source{path, pointsPosition, lowBytesPosition};
    const std::optional<Format::SampleHeader> rightSample =
        right ? std::optional(sampleHeaders[*right]) : std::nullopt;
    // Everything is captured by value, with no pointer to the reader. Each call reads the file
    // anew and returns one vector per channel, the left first.
    recording->readChannels = [source, sample, rightSample]
    {
        std::vector<std::vector<float>> channels{ReadPoints(source, sample)};
        if (rightSample)
        {
            channels.push_back(ReadPoints(source, *rightSample));
        }
        return channels;
    };
    return recording;
}

namespace
{

// A region as the preset and instrument zones give it, before left and right sides are paired.
struct ZoneRegion
{
    InstrumentDescription::Region region;
    std::size_t sample;
    // Both zones are kept, already merged with their globals, because LeftOut needs the generators
    // that a region has no field for.
    Zone instrumentZone;
    Zone presetZone;
    // -1 left, 1 right, 0 neither: from the sample's type, or else from its pan.
    int side;
};

// The sample's own type comes first and the pan only decides when it names no side. The pan passed
// in is the sum of instrument and preset zone, so opposite values can cancel out to 0.
int SideOf(const Format::SampleHeader& sample, std::int32_t pan)
{
    if ((sample.type & static_cast<std::uint16_t>(Format::SampleType::Left)) != 0)
    {
        return -1;
    }
    if ((sample.type & static_cast<std::uint16_t>(Format::SampleType::Right)) != 0)
    {
        return 1;
    }
    return pan < 0 ? -1 : pan > 0 ? 1 : 0;
}

// Ranges that do not meet come out with low above high, and the caller must test for that: 0-59
// and 60-127 give 60-59.
Range Intersect(Range a, Range b)
{
    return {std::max(a.low, b.low), std::min(a.high, b.high)};
}

// The region of an instrument zone (over its global zone) under a preset zone (over its); none when their
// ranges do not meet or it plays no point, which the warnings then say.
std::optional<InstrumentDescription::Region> MakeRegion(const Zone& zone, const Zone& preset,
                                                        const Format::SampleHeader& sample,
                                                        const stdext::tstring& origin,
                                                        std::vector<stdext::tstring>& warnings)
{
    InstrumentDescription::Region region;
    region.origin = origin;
    const Range keys = Intersect(RangeOf(zone, Generator::KeyRange), RangeOf(preset, Generator::KeyRange));
    const Range velocities =
        Intersect(RangeOf(zone, Generator::VelocityRange), RangeOf(preset, Generator::VelocityRange));
    // This is the normal case of a preset zone that plays only part of an instrument, so it gives
    // no region and no warning.
    if (keys.low > keys.high || velocities.low > velocities.high)
    {
        return std::nullopt;
    }
    region.lowKey = keys.low;
    region.highKey = keys.high;
    region.lowVelocity = velocities.low;
    region.highVelocity = velocities.high;
    // Only the instrument zone's offsets are applied, not the preset's. The sum is 64-bit and
    // signed, so a negative offset may fall below 0 without wrapping before the callers clamp or
    // test it.
    const auto at = [&](std::uint32_t base, Generator fine, Generator coarse)
    {
        return std::int64_t{base} + zone.Signed(fine) +
               std::int64_t{zone.Signed(coarse)} * Format::CoarseOffsetPoints;
    };
    // The offsets may not move the region outside its sample. The clamp needs start <= end, which
    // CheckIndices has made sure of.
    const std::int64_t first = std::clamp<std::int64_t>(
        at(sample.start, Generator::StartAddressOffset, Generator::StartAddressCoarseOffset), sample.start,
        sample.end);
    // The sample's end is exclusive and the region's inclusive, hence the -1 after the clamp: an
    // end of 5000 with an offset of -500 gives 4499 as the last point.
    const std::int64_t last = std::clamp<std::int64_t>(at(sample.end, Generator::EndAddressOffset,
                                                          Generator::EndAddressCoarseOffset),
                                                       sample.start, sample.end) -
                              1;
    // Happens for an empty sample or when the offsets meet: a start moved to 5000 in a sample that
    // ends there leaves 4999 as the last point.
    if (last < first)
    {
        warnings.push_back(origin + L" plays no point of its sample; it is left out");
        return std::nullopt;
    }
    // Region positions count from the sample's first point, because the recording holds the whole
    // sample: in a sample that starts at 1000, point 1200 becomes 200.
    region.start = static_cast<std::uint64_t>(first - sample.start);
    region.end = static_cast<std::uint64_t>(last - sample.start);
    // Only the low two bits select the mode. A value that is neither of the two looping modes
    // leaves the loop fields as they were.
    const int mode = zone.Signed(Generator::SampleModes) & 3;
    if (mode == static_cast<int>(Format::SampleMode::Loop) ||
        mode == static_cast<int>(Format::SampleMode::LoopUntilRelease))
    {
        const std::int64_t loopFirst =
            at(sample.loopStart, Generator::StartLoopAddressOffset, Generator::StartLoopAddressCoarseOffset);
        const std::int64_t loopLast =
            at(sample.loopEnd, Generator::EndLoopAddressOffset, Generator::EndLoopAddressCoarseOffset) - 1;
        // Unlike the start and end, the loop is not clamped, since moving one of its ends would
        // change its length. The sound is kept and only the loop is given up.
        if (loopFirst < first || loopLast > last || loopLast < loopFirst)
        {
            warnings.push_back(origin +
                               L": its loop lies outside the points it plays; it plays as a one-shot");
        }
        else
        {
            region.loopStart = static_cast<std::uint64_t>(loopFirst - sample.start);
            region.loopEnd = static_cast<std::uint64_t>(loopLast - sample.start);
            region.loopMode = mode == static_cast<int>(Format::SampleMode::Loop)
                                  ? InstrumentDescription::LoopMode::Continuous
                                  : InstrumentDescription::LoopMode::UntilRelease;
        }
    }
    const std::int32_t rootKey = zone.Signed(Generator::OverridingRootKey, -1);
    // Falls back in three steps: the zone's key if it is 0 to 127, then the sample's, then 60.
    // With no override and an original key of 255, the root is 60.
    region.rootKey = rootKey >= 0 && rootKey <= 127 ? rootKey
                     : sample.originalKey <= 127    ? sample.originalKey
                                                    : 60;
    // Coarse tuning is in semitones of 100 cents, and both zones add up with the sample's
    // correction: coarse 1 and -2, fine 30 and -10 and a correction of 5 give -100 + 20 + 5 = -75.
    region.tuneCents = (zone.Signed(Generator::CoarseTune) + preset.Signed(Generator::CoarseTune)) * 100.0 +
                       zone.Signed(Generator::FineTune) + preset.Signed(Generator::FineTune) +
                       sample.pitchCorrection;
    // Attenuation lowers the level, so its sum is negated to give a volume: a positive sum becomes
    // negative decibels.
    region.volumeDecibels =
        -(zone.Signed(Generator::InitialAttenuation) + preset.Signed(Generator::InitialAttenuation)) *
        Format::AttenuationDecibelsPerUnit;
    return region;
}

// Two sides become two channels of one recording with one length, one rate and one set of region
// bounds, so all of these must match. Bounds count from each sample's start, so the two samples
// may lie anywhere in the file.
bool IsSameStretch(const ZoneRegion& left, const ZoneRegion& right,
                   const std::vector<Format::SampleHeader>& samples)
{
    const auto& a = left.region;
    const auto& b = right.region;
    const auto length = [&](std::size_t sample) { return samples[sample].end - samples[sample].start; };
    return a.lowKey == b.lowKey && a.highKey == b.highKey && a.lowVelocity == b.lowVelocity &&
           a.highVelocity == b.highVelocity && a.start == b.start && a.end == b.end &&
           a.loopMode == b.loopMode && a.loopStart == b.loopStart && a.loopEnd == b.loopEnd &&
           length(left.sample) == length(right.sample) &&
           samples[left.sample].samplingRate == samples[right.sample].samplingRate;
}

} // namespace

InstrumentDescription SoundFontReader::Describe(std::size_t presetIndex) const
{
    InstrumentDescription description;
    // The checked access throws std::out_of_range for a bad index before the unchecked ones below.
    // The header at presetIndex + 1 exists for any valid index, as the terminal one follows the
    // last preset.
    description.name = presets.at(presetIndex).name;
    const auto [presetGlobal, presetZones] =
        SplitGlobal(ZonesOf(presetBags, presetGenerators, presetHeaders[presetIndex].bagIndex,
                            presetHeaders[presetIndex + 1].bagIndex),
                    Generator::Instrument);
    std::vector<ZoneRegion> found;
    for (const Zone& presetZone : presetZones)
    {
        // The global zone has no instrument of its own, so the merged value is this zone's. Each
        // preset zone is crossed with each zone of its instrument, and each pair gives at most one
        // region.
        const Zone preset = presetZone.Over(presetGlobal);
        const std::size_t instrument = *preset.Get(Generator::Instrument);
        const auto [instrumentGlobal, instrumentZones] =
            SplitGlobal(ZonesOf(instrumentBags, instrumentGenerators, instruments[instrument].bagIndex,
                                instruments[instrument + 1].bagIndex),
                        Generator::SampleId);
        for (std::size_t z = 0; z < instrumentZones.size(); ++z)
        {
            const Zone zone = instrumentZones[z].Over(instrumentGlobal);
            const std::size_t sampleIndex = *zone.Get(Generator::SampleId);
            const Format::SampleHeader& sample = sampleHeaders[sampleIndex];
            // The zone number counts the zones left after SplitGlobal, so 0 is the first one that
            // names a sample, not the global zone.
            const stdext::tstring origin = L"instrument \"" + Text(instruments[instrument].name) +
                                           L"\" zone " + std::to_wstring(z) + L" (sample \"" +
                                           Text(sample.name) + L"\")";
            // Must come before MakeRegion: CheckIndices skipped the samples with the ROM flag, so
            // their start and end are not known to be in order, as its clamps need.
            if ((sample.type & static_cast<std::uint16_t>(Format::SampleType::RomFlag)) != 0 ||
                sample.samplingRate == 0)
            {
                description.warnings.push_back(
                    origin + L": its sample lies in a sampler's own memory or has no rate; it is left out");
                continue;
            }
            if (auto region = MakeRegion(zone, preset, sample, origin, description.warnings))
            {
                found.push_back(
                    {*region, sampleIndex, zone, preset,
                     SideOf(sample, zone.Signed(Generator::Pan) + preset.Signed(Generator::Pan))});
            }
        }
    }
    // A left side takes the first right side over the same keys and points: its linked one when that is so.
    std::vector<bool> isTaken(found.size(), false);
    std::map<std::pair<std::size_t, std::size_t>, std::shared_ptr<const InstrumentDescription::Recording>>
        recordings;
    LeftOut leftOut;
    for (std::size_t i = 0; i < found.size(); ++i)
    {
        if (isTaken[i])
        {
            continue;
        }
        std::optional<std::size_t> partner;
        // Only left sides search; the condition on the side ends the loop at once for others. A
        // region not yet taken when its turn comes, and without a partner, is described on its one
        // sample.
        for (std::size_t j = 0; j < found.size() && found[i].side < 0; ++j)
        {
            // The first match is kept unless a later one is the sample that the left header links
            // to, which replaces it. The link is only compared, not used as an index, so a wrong
            // number in the file does no harm here.
            if (!isTaken[j] && j != i && found[j].side > 0 &&
                IsSameStretch(found[i], found[j], sampleHeaders) &&
                (!partner || sampleHeaders[found[i].sample].link == found[j].sample))
            {
                partner = j;
            }
        }
        // Without a partner the region's own sample stands in both places of the key. Regions with
        // the same key share one recording, which is built when the key first turns up.
        const std::size_t right = partner ? found[*partner].sample : found[i].sample;
        auto& recording = recordings[{found[i].sample, right}];
        if (!recording)
        {
            recording = MakeRecording(found[i].sample, partner ? std::optional(right) : std::nullopt);
        }
        // A pair yields one region, a copy of the left side's, with the shared recording added.
        InstrumentDescription::Region region = found[i].region;
        region.recording = recording;
        description.regions.push_back(region);
        isTaken[i] = true;
        if (partner)
        {
            // Keeps the right side from being described a second time as a region of its own.
            isTaken[*partner] = true;
        }
        // Only the left side's zones are noted for a pair, so it counts as one region in the
        // warnings, in line with the one region it became.
        leftOut.Note(found[i].instrumentZone, found[i].presetZone, partner.has_value());
    }
    // Comes after the loop because the counts cover the whole preset; the warnings about single
    // zones are already in the list.
    leftOut.AddTo(description.warnings);
    return description;
}

} // namespace Velmora::Core::Tools
