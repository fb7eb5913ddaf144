/*
 * Turns plain lists of samples, instruments and presets into the bytes of a SoundFont 2 file. A
 * test fills the three public vectors and calls Build, which writes the RIFF header and three
 * lists: information, sample points and preset data. Each list is laid out in a ListBytes of its
 * own and then appended to the file, which is when the chunk places become file positions. Indices
 * and ranges are written as given, so a test can also describe a font that does not hold together.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Tools/SoundFontFormat.h"

namespace Velmora::Core::Tools::Tests
{

// Writes small SoundFont 2 files for tests: samples, instruments and presets as given, every table with its
// terminal record, and where each chunk lies so that a test can damage one.
class SoundFontBuilder
{
public:
    using Format = SoundFontFormat;
    using Generator = Format::Generator;

    // Loop points count from the sample's own first point; AppendPresetData shifts them by where
    // the sample starts in the shared data.
    struct Sample
    {
        std::string name;
        std::vector<std::int16_t> points;
        std::uint32_t samplingRate = 22050;
        std::uint8_t originalKey = 60;
        std::int8_t pitchCorrection = 0;
        // Within the points; the end is the first point after the loop.
        std::uint32_t loopStart = 0;
        std::uint32_t loopEnd = 0;
        Format::SampleType type = Format::SampleType::Mono;
        // The partner of a left or right sample, as an index into samples.
        std::uint16_t link = 0;
    };

    // The generators in order; an instrument's zone ends in SampleId, a preset's in Instrument.
    struct Zone
    {
        std::vector<std::pair<Generator, std::uint16_t>> generators;
        // Only the number matters: AppendZones writes this many default modulator records.
        std::size_t modulatorCount = 0;
    };

    // A preset's zone refers to an instrument by its index in instruments, and an instrument's
    // zone to a sample by its index in samples, so reordering either vector changes what the zones
    // mean.
    struct Instrument
    {
        std::string name;
        std::vector<Zone> zones;
    };

    struct Preset
    {
        std::string name;
        std::uint16_t bank = 0;
        std::uint16_t program = 0;
        std::vector<Zone> zones;
    };

    // Where one chunk lies: headerPosition is the offset of its id, with the size field 4 bytes
    // and the data 8 bytes after it. The size is the one written in the header, without a pad
    // byte.
    struct Place
    {
        std::uint32_t id;
        std::size_t headerPosition;
        std::size_t size;
    };

    std::vector<Sample> samples;
    std::vector<Instrument> instruments;
    std::vector<Preset> presets;

    static std::uint16_t Range(int low, int high) { return Format::GeneratorRecord::MakeRange(low, high); }
    // Stores a negative amount as its 16-bit two's complement: -500 becomes 65036.
    static std::uint16_t Amount(int value) { return static_cast<std::uint16_t>(value); }

    // The file; Places then tells where each chunk's header lies, in file order.
    std::vector<std::uint8_t> Build()
    {
        // Starts afresh, so that a second Build does not add to the places of the first.
        places.clear();
        std::vector<std::uint8_t> file;
        // The size is not known yet; 0 holds its place until SetWord fills it in at byte 4.
        Append(file, "RIFF", 0);
        AppendId(file, Format::FormType);
        AppendList(file, Format::InfoListType,
                   [&](auto& list)
                   {
                       AppendChunk(list, Format::VersionId, Record(Format::VersionTag{}));
                       AppendChunk(list, Format::NameId, {'T', 'e', 's', 't', 0, 0});
                   });
        AppendList(file, Format::SampleDataListType,
                   [&](auto& list) { AppendChunk(list, Format::SamplesId, Points()); });
        AppendList(file, Format::PresetDataListType, [&](auto& list) { AppendPresetData(list); });
        // The RIFF size leaves out the 8 bytes of id and size. It can only be set once the last
        // list has been appended.
        SetWord(file, 4, static_cast<std::uint32_t>(file.size() - 8));
        // Goes in front although it is known last, to keep the places in file order.
        places.insert(places.begin(), {Orbilex::Multimedia::MakeFourCC("RIFF"), 0, file.size() - 8});
        return file;
    }

    const std::vector<Place>& Places() const { return places; }

private:
    template <class T> static std::vector<std::uint8_t> Record(const T& record)
    {
        std::vector<std::uint8_t> bytes(Format::SizeOf<T>());
        Format::Encode(record, std::span<std::uint8_t, Format::SizeOf<T>()>(bytes.data(), bytes.size()));
        return bytes;
    }

    // Cuts a name that is too long and fills a short one with zeros. A name of the full length
    // gets no zero at its end.
    static Format::Name NameOf(const std::string& text)
    {
        Format::Name name{};
        for (std::size_t i = 0; i < text.size() && i < name.size(); ++i)
        {
            name[i] = text[i];
        }
        return name;
    }

    // Writes any 32-bit value lowest byte first; chunk sizes go through here as well as ids.
    static void AppendId(std::vector<std::uint8_t>& bytes, std::uint32_t id)
    {
        for (int i = 0; i < 4; ++i)
        {
            bytes.push_back(static_cast<std::uint8_t>(id >> (8 * i)));
        }
    }
    // The array of 5 admits only literals of four characters and their closing zero, so an id of
    // the wrong length does not compile.
    static void Append(std::vector<std::uint8_t>& bytes, const char (&id)[5], std::uint32_t size)
    {
        AppendId(bytes, Orbilex::Multimedia::MakeFourCC(id));
        AppendId(bytes, size);
    }
    static void SetWord(std::vector<std::uint8_t>& bytes, std::size_t position, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
        {
            bytes[position + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }

    // Chunks are laid out inside a list first; their places are made absolute when the list is appended.
    struct ListBytes
    {
        std::vector<std::uint8_t> bytes;
        // Header positions counted from the start of bytes, until AppendList shifts them.
        std::vector<Place> places;
    };

    static void AppendChunk(ListBytes& list, std::uint32_t id, const std::vector<std::uint8_t>& data)
    {
        list.places.push_back({id, list.bytes.size(), data.size()});
        AppendId(list.bytes, id);
        AppendId(list.bytes, static_cast<std::uint32_t>(data.size()));
        list.bytes.insert(list.bytes.end(), data.begin(), data.end());
        // RIFF chunks start at even offsets. The pad byte is not counted in the size written
        // above, so a reader has to add it by itself.
        if (data.size() % 2 != 0)
        {
            list.bytes.push_back(0);
        }
    }

    // Fill writes the chunks into an empty ListBytes. Since AppendChunk pads each one to an even
    // length, the list as a whole needs no pad byte.
    template <class Fill> void AppendList(std::vector<std::uint8_t>& file, std::uint32_t type, Fill fill)
    {
        ListBytes list;
        fill(list);
        const std::size_t position = file.size();
        // The list's size includes the 4 bytes of its type. Its own place is added before those of
        // its chunks, again for file order.
        places.push_back({Format::ListId, position, list.bytes.size() + 4});
        AppendId(file, Format::ListId);
        AppendId(file, static_cast<std::uint32_t>(list.bytes.size() + 4));
        AppendId(file, type);
        for (Place place : list.places)
        {
            // 12 bytes of list id, size and type precede the first chunk. The first list starts at
            // 12, after the RIFF header and form type, so its first chunk lies at 12 + 12 = 24.
            place.headerPosition += position + 12;
            places.push_back(place);
        }
        file.insert(file.end(), list.bytes.begin(), list.bytes.end());
    }

    std::vector<std::uint8_t> Points() const
    {
        std::vector<std::uint8_t> bytes;
        for (const Sample& sample : samples)
        {
            for (const std::int16_t point : sample.points)
            {
                // Low byte first: the point -2 (0xFFFE) is written as FE FF.
                bytes.push_back(static_cast<std::uint8_t>(point));
                bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(point) >> 8));
            }
            // Silence after each sample, two bytes a point. AppendPresetData counts the same
            // padding when it works out where the next sample starts, so both must change
            // together.
            bytes.insert(bytes.end(), 2 * Format::SamplePadding, 0);
        }
        return bytes;
    }

    // Appends one bag for each zone, and the zone's generators and modulators to the shared
    // tables. The counts are references because they run on from one preset or instrument to the
    // next.
    static void AppendZones(const std::vector<Zone>& zones, std::vector<std::uint8_t>& bags,
                            std::vector<std::uint8_t>& modulators, std::vector<std::uint8_t>& generators,
                            std::uint16_t& generatorCount, std::uint16_t& modulatorCount)
    {
        for (const Zone& zone : zones)
        {
            // Taken before the zone's own records are added, since a bag holds the index of its
            // first generator and modulator. The zone ends where the next bag begins: zones of 1,
            // 5 and 4 generators give the bags 0, 1 and 6.
            const auto bag = Record(Format::Bag{generatorCount, modulatorCount});
            bags.insert(bags.end(), bag.begin(), bag.end());
            for (const auto& [generator, amount] : zone.generators)
            {
                const auto record =
                    Record(Format::GeneratorRecord{static_cast<std::uint16_t>(generator), amount});
                generators.insert(generators.end(), record.begin(), record.end());
                ++generatorCount;
            }
            for (std::size_t i = 0; i < zone.modulatorCount; ++i)
            {
                const auto record = Record(Format::Modulator{});
                modulators.insert(modulators.end(), record.begin(), record.end());
                ++modulatorCount;
            }
        }
    }

    // Must come after the last zone: the closing bag holds the final counts, and without it the
    // last zone would have no end.
    static void Terminate(std::vector<std::uint8_t>& bags, std::vector<std::uint8_t>& modulators,
                          std::vector<std::uint8_t>& generators, std::uint16_t generatorCount,
                          std::uint16_t modulatorCount)
    {
        const auto bag = Record(Format::Bag{generatorCount, modulatorCount});
        bags.insert(bags.end(), bag.begin(), bag.end());
        const auto modulator = Record(Format::Modulator{});
        modulators.insert(modulators.end(), modulator.begin(), modulator.end());
        const auto generator = Record(Format::GeneratorRecord{});
        generators.insert(generators.end(), generator.begin(), generator.end());
    }

    // Writes nine chunks in the order the SoundFont format lays down: headers, bags, modulators
    // and generators of the presets, the same four for the instruments, then the sample headers.
    void AppendPresetData(ListBytes& list) const
    {
        std::vector<std::uint8_t> headers, bags, modulators, generators;
        std::uint16_t generatorCount = 0, modulatorCount = 0, bagCount = 0;
        for (const Preset& preset : presets)
        {
            Format::PresetHeader header;
            header.name = NameOf(preset.name);
            header.bank = preset.bank;
            header.program = preset.program;
            // The number of bags before this preset. Two presets of one zone each get 0 and 1, and
            // the terminal record gets 2, which ends the second.
            header.bagIndex = bagCount;
            const auto record = Record(header);
            headers.insert(headers.end(), record.begin(), record.end());
            AppendZones(preset.zones, bags, modulators, generators, generatorCount, modulatorCount);
            bagCount = static_cast<std::uint16_t>(bagCount + preset.zones.size());
        }
        Format::PresetHeader terminal;
        terminal.name = NameOf("EOP");
        terminal.bagIndex = bagCount;
        const auto terminalRecord = Record(terminal);
        headers.insert(headers.end(), terminalRecord.begin(), terminalRecord.end());
        Terminate(bags, modulators, generators, generatorCount, modulatorCount);
        AppendChunk(list, Format::PresetHeadersId, headers);
        AppendChunk(list, Format::PresetBagsId, bags);
        AppendChunk(list, Format::PresetModulatorsId, modulators);
        AppendChunk(list, Format::PresetGeneratorsId, generators);

        std::vector<std::uint8_t> instrumentHeaders, instrumentBags, instrumentModulators,
            instrumentGenerators;
        // The instruments have tables of their own, so their indices start again at 0.
        generatorCount = modulatorCount = bagCount = 0;
        for (const Instrument& instrument : instruments)
        {
            const auto record = Record(Format::InstrumentHeader{NameOf(instrument.name), bagCount});
            instrumentHeaders.insert(instrumentHeaders.end(), record.begin(), record.end());
            AppendZones(instrument.zones, instrumentBags, instrumentModulators, instrumentGenerators,
                        generatorCount, modulatorCount);
            bagCount = static_cast<std::uint16_t>(bagCount + instrument.zones.size());
        }
        const auto instrumentTerminal = Record(Format::InstrumentHeader{NameOf("EOI"), bagCount});
        instrumentHeaders.insert(instrumentHeaders.end(), instrumentTerminal.begin(),
                                 instrumentTerminal.end());
        Terminate(instrumentBags, instrumentModulators, instrumentGenerators, generatorCount, modulatorCount);
        AppendChunk(list, Format::InstrumentsId, instrumentHeaders);
        AppendChunk(list, Format::InstrumentBagsId, instrumentBags);
        AppendChunk(list, Format::InstrumentModulatorsId, instrumentModulators);
        AppendChunk(list, Format::InstrumentGeneratorsId, instrumentGenerators);

        std::vector<std::uint8_t> sampleHeaders;
        // Counted in points, not bytes, over the data that Points writes for the samples in the
        // same order.
        std::uint32_t start = 0;
        for (const Sample& sample : samples)
        {
            Format::SampleHeader header;
            header.name = NameOf(sample.name);
            header.start = start;
            // One past the last point: a first sample of 400 points gets start 0 and end 400, and
            // the next one starts at 400 + SamplePadding.
            header.end = start + static_cast<std::uint32_t>(sample.points.size());
            header.loopStart = start + sample.loopStart;
            header.loopEnd = start + sample.loopEnd;
            header.samplingRate = sample.samplingRate;
            header.originalKey = sample.originalKey;
            header.pitchCorrection = sample.pitchCorrection;
            header.link = sample.link;
            header.type = static_cast<std::uint16_t>(sample.type);
            const auto record = Record(header);
            sampleHeaders.insert(sampleHeaders.end(), record.begin(), record.end());
            start = header.end + Format::SamplePadding;
        }
        // The sample table ends in a record too, but it carries only a name, as sample headers
        // refer to no bags.
        Format::SampleHeader sampleTerminal;
        sampleTerminal.name = NameOf("EOS");
        const auto sampleTerminalRecord = Record(sampleTerminal);
        sampleHeaders.insert(sampleHeaders.end(), sampleTerminalRecord.begin(), sampleTerminalRecord.end());
        AppendChunk(list, Format::SampleHeadersId, sampleHeaders);
    }

    // Empty until Build has run; describes the file of the latest Build.
    std::vector<Place> places;
};

} // namespace Velmora::Core::Tools::Tests
