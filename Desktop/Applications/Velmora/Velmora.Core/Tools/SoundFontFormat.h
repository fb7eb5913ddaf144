#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>

#include "Orbilex/Multimedia/FourCC.h"

namespace Velmora::Core::Tools
{

// The records of a SoundFont 2 file ("RIFF" of form "sfbk"), as the reader and the writer of such files both
// see them: the chunk identifiers, the record layouts of the "pdta" list, the generator numbers and the
// sample types. Every record is little-endian and packed; Decode and Encode copy it field by field, so no
// structure padding or host byte order ever reaches a file.
class SoundFontFormat
{
public:
    SoundFontFormat() = delete;

    static constexpr std::uint32_t FormType = Orbilex::Multimedia::MakeFourCC("sfbk");
    static constexpr std::uint32_t ListId = Orbilex::Multimedia::MakeFourCC("LIST");
    // The three lists of the file, by their list type.
    static constexpr std::uint32_t InfoListType = Orbilex::Multimedia::MakeFourCC("INFO");
    static constexpr std::uint32_t SampleDataListType = Orbilex::Multimedia::MakeFourCC("sdta");
    static constexpr std::uint32_t PresetDataListType = Orbilex::Multimedia::MakeFourCC("pdta");
    // In "INFO": the version (a VersionTag) and the bank's name (text ending in a zero byte).
    static constexpr std::uint32_t VersionId = Orbilex::Multimedia::MakeFourCC("ifil");
    static constexpr std::uint32_t EngineId = Orbilex::Multimedia::MakeFourCC("isng");
    static constexpr std::uint32_t NameId = Orbilex::Multimedia::MakeFourCC("INAM");
    // In "sdta": 16-bit points, and the low bytes that make them 24-bit.
    static constexpr std::uint32_t SamplesId = Orbilex::Multimedia::MakeFourCC("smpl");
    static constexpr std::uint32_t Samples24Id = Orbilex::Multimedia::MakeFourCC("sm24");
    // In "pdta", in this order; each table ends in a terminal record.
    static constexpr std::uint32_t PresetHeadersId = Orbilex::Multimedia::MakeFourCC("phdr");
    static constexpr std::uint32_t PresetBagsId = Orbilex::Multimedia::MakeFourCC("pbag");
    static constexpr std::uint32_t PresetModulatorsId = Orbilex::Multimedia::MakeFourCC("pmod");
    static constexpr std::uint32_t PresetGeneratorsId = Orbilex::Multimedia::MakeFourCC("pgen");
    static constexpr std::uint32_t InstrumentsId = Orbilex::Multimedia::MakeFourCC("inst");
    static constexpr std::uint32_t InstrumentBagsId = Orbilex::Multimedia::MakeFourCC("ibag");
    static constexpr std::uint32_t InstrumentModulatorsId = Orbilex::Multimedia::MakeFourCC("imod");
    static constexpr std::uint32_t InstrumentGeneratorsId = Orbilex::Multimedia::MakeFourCC("igen");
    static constexpr std::uint32_t SampleHeadersId = Orbilex::Multimedia::MakeFourCC("shdr");

    // Names are 20 bytes, ending in a zero byte when shorter.
    static constexpr std::size_t NameSize = 20;
    using Name = std::array<char, NameSize>;
    // A sample is followed by at least this many zero points in the "smpl" chunk.
    static constexpr std::uint32_t SamplePadding = 46;
    // The bank that holds the percussion kits.
    static constexpr std::uint16_t PercussionBank = 128;

    enum class Generator : std::uint16_t
    {
        StartAddressOffset = 0,
        EndAddressOffset = 1,
        StartLoopAddressOffset = 2,
        EndLoopAddressOffset = 3,
        StartAddressCoarseOffset = 4,
        ModulationLfoToPitch = 5,
        VibratoLfoToPitch = 6,
        ModulationEnvelopeToPitch = 7,
        InitialFilterCutoff = 8,
        InitialFilterResonance = 9,
        ModulationLfoToFilterCutoff = 10,
        ModulationEnvelopeToFilterCutoff = 11,
        EndAddressCoarseOffset = 12,
        ModulationLfoToVolume = 13,
        ChorusEffectsSend = 15,
        ReverbEffectsSend = 16,
        Pan = 17,
        DelayModulationLfo = 21,
        FrequencyModulationLfo = 22,
        DelayVibratoLfo = 23,
        FrequencyVibratoLfo = 24,
        DelayModulationEnvelope = 25,
        AttackModulationEnvelope = 26,
        HoldModulationEnvelope = 27,
        DecayModulationEnvelope = 28,
        SustainModulationEnvelope = 29,
        ReleaseModulationEnvelope = 30,
        KeyToModulationEnvelopeHold = 31,
        KeyToModulationEnvelopeDecay = 32,
        DelayVolumeEnvelope = 33,
        AttackVolumeEnvelope = 34,
        HoldVolumeEnvelope = 35,
        DecayVolumeEnvelope = 36,
        SustainVolumeEnvelope = 37,
        ReleaseVolumeEnvelope = 38,
        KeyToVolumeEnvelopeHold = 39,
        KeyToVolumeEnvelopeDecay = 40,
        Instrument = 41,
        KeyRange = 43,
        VelocityRange = 44,
        StartLoopAddressCoarseOffset = 45,
        KeyNumber = 46,
        Velocity = 47,
        InitialAttenuation = 48,
        EndLoopAddressCoarseOffset = 50,
        CoarseTune = 51,
        FineTune = 52,
        SampleId = 53,
        SampleModes = 54,
        ScaleTuning = 56,
        ExclusiveClass = 57,
        OverridingRootKey = 58,
        // One past the last generator number.
        EndOperator = 60,
    };

    // Coarse address offsets count in steps of this many points.
    static constexpr std::int32_t CoarseOffsetPoints = 32768;
    // InitialAttenuation counts centibels; FineTune cents; CoarseTune semitones.
    static constexpr double AttenuationDecibelsPerUnit = 0.1;

    // SampleModes: bit 0 loops; 3 loops until the key is released, then plays on to the end.
    enum class SampleMode : std::uint16_t
    {
        NoLoop = 0,
        Loop = 1,
        UnusedNoLoop = 2,
        LoopUntilRelease = 3,
    };

    // The sample type's bits; 0x8000 marks a sample in read-only memory, which a file does not hold.
    enum class SampleType : std::uint16_t
    {
        Mono = 1,
        Right = 2,
        Left = 4,
        Linked = 8,
        RomFlag = 0x8000,
    };

    // The version from which a file may carry the "sm24" chunk.
    static constexpr std::uint16_t TwentyFourBitMinorVersion = 4;

    struct VersionTag
    {
        std::uint16_t major = 2;
        std::uint16_t minor = 1;
        template <class Self> static constexpr auto Tie(Self& self)
        {
            return std::tie(self.major, self.minor);
        }
    };

    struct PresetHeader
    {
        Name name{};
        std::uint16_t program = 0;
        std::uint16_t bank = 0;
        std::uint16_t bagIndex = 0;
        std::uint32_t library = 0;
        std::uint32_t genre = 0;
        std::uint32_t morphology = 0;
        template <class Self> static constexpr auto Tie(Self& self)
        {
            return std::tie(self.name, self.program, self.bank, self.bagIndex, self.library, self.genre,
                            self.morphology);
        }
    };

    // A zone of a preset or an instrument: where its generators and modulators begin in their tables.
    struct Bag
    {
        std::uint16_t generatorIndex = 0;
        std::uint16_t modulatorIndex = 0;
        template <class Self> static constexpr auto Tie(Self& self)
        {
            return std::tie(self.generatorIndex, self.modulatorIndex);
        }
    };

    struct Modulator
    {
        std::uint16_t source = 0;
        std::uint16_t destination = 0;
        std::int16_t amount = 0;
        std::uint16_t amountSource = 0;
        std::uint16_t transform = 0;
        template <class Self> static constexpr auto Tie(Self& self)
        {
            return std::tie(self.source, self.destination, self.amount, self.amountSource, self.transform);
        }
    };

    // The amount is a signed or unsigned word, or a range: the low byte the lowest value, the high byte
    // the highest.
    struct GeneratorRecord
    {
        std::uint16_t generator = 0;
        std::uint16_t amount = 0;
        template <class Self> static constexpr auto Tie(Self& self)
        {
            return std::tie(self.generator, self.amount);
        }

        std::int16_t GetSigned() const { return static_cast<std::int16_t>(amount); }
        int GetLow() const { return amount & 0xFF; }
        int GetHigh() const { return amount >> 8; }
        static std::uint16_t MakeRange(int low, int high)
        {
            return static_cast<std::uint16_t>((low & 0xFF) | (high & 0xFF) << 8);
        }
    };

    struct InstrumentHeader
    {
        Name name{};
        std::uint16_t bagIndex = 0;
        template <class Self> static constexpr auto Tie(Self& self)
        {
            return std::tie(self.name, self.bagIndex);
        }
    };

    // Point numbers in the "smpl" chunk; the end and the loop's end are the first points after them.
    struct SampleHeader
    {
        Name name{};
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        std::uint32_t loopStart = 0;
        std::uint32_t loopEnd = 0;
        std::uint32_t samplingRate = 0;
        std::uint8_t originalKey = 60;
        std::int8_t pitchCorrection = 0;
        std::uint16_t link = 0;
        std::uint16_t type = static_cast<std::uint16_t>(SampleType::Mono);
        template <class Self> static constexpr auto Tie(Self& self)
        {
            return std::tie(self.name, self.start, self.end, self.loopStart, self.loopEnd, self.samplingRate,
                            self.originalKey, self.pitchCorrection, self.link, self.type);
        }
    };

    // The bytes that a record takes in the file.
    template <class Record> static constexpr std::size_t SizeOf()
    {
        Record record{};
        return std::apply([](const auto&... fields)
                          { return (FieldSize<std::remove_cvref_t<decltype(fields)>>() + ...); },
                          Record::Tie(record));
    }

    template <class Record> static Record Decode(std::span<const std::uint8_t, SizeOf<Record>()> bytes)
    {
        Record record;
        std::size_t offset = 0;
        std::apply([&](auto&... fields) { (DecodeField(bytes.data(), offset, fields), ...); },
                   Record::Tie(record));
        return record;
    }

    template <class Record>
    static void Encode(const Record& record, std::span<std::uint8_t, SizeOf<Record>()> bytes)
    {
        std::size_t offset = 0;
        std::apply([&](const auto&... fields) { (EncodeField(bytes.data(), offset, fields), ...); },
                   Record::Tie(record));
    }

    // The name up to its first zero byte; all 20 bytes when it has none.
    static std::string ToString(const Name& name)
    {
        std::size_t length = 0;
        while (length < name.size() && name[length] != '\0')
        {
            ++length;
        }
        return std::string(name.data(), length);
    }

private:
    template <class Field> static constexpr std::size_t FieldSize()
    {
        if constexpr (std::is_same_v<Field, Name>)
        {
            return NameSize;
        }
        else
        {
            static_assert(std::is_integral_v<Field>);
            return sizeof(Field);
        }
    }

    template <class Field>
    static void DecodeField(const std::uint8_t* bytes, std::size_t& offset, Field& field)
    {
        if constexpr (std::is_same_v<Field, Name>)
        {
            for (char& character : field)
            {
                character = static_cast<char>(bytes[offset++]);
            }
        }
        else
        {
            std::make_unsigned_t<Field> value = 0;
            for (std::size_t byte = 0; byte < sizeof(Field); ++byte)
            {
                value = static_cast<decltype(value)>(value | std::make_unsigned_t<Field>(bytes[offset++])
                                                                 << (8 * byte));
            }
            field = static_cast<Field>(value);
        }
    }

    template <class Field>
    static void EncodeField(std::uint8_t* bytes, std::size_t& offset, const Field& field)
    {
        if constexpr (std::is_same_v<Field, Name>)
        {
            for (const char character : field)
            {
                bytes[offset++] = static_cast<std::uint8_t>(character);
            }
        }
        else
        {
            const auto value = static_cast<std::make_unsigned_t<Field>>(field);
            for (std::size_t byte = 0; byte < sizeof(Field); ++byte)
            {
                bytes[offset++] = static_cast<std::uint8_t>(value >> (8 * byte));
            }
        }
    }
};

static_assert(SoundFontFormat::SizeOf<SoundFontFormat::PresetHeader>() == 38);
static_assert(SoundFontFormat::SizeOf<SoundFontFormat::Bag>() == 4);
static_assert(SoundFontFormat::SizeOf<SoundFontFormat::Modulator>() == 10);
static_assert(SoundFontFormat::SizeOf<SoundFontFormat::GeneratorRecord>() == 4);
static_assert(SoundFontFormat::SizeOf<SoundFontFormat::InstrumentHeader>() == 22);
static_assert(SoundFontFormat::SizeOf<SoundFontFormat::SampleHeader>() == 46);

} // namespace Velmora::Core::Tools
