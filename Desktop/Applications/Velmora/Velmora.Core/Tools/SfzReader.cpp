/*
 * Turns the sections and opcodes of an SFZ file into an InstrumentDescription. Read takes the
 * tokens in order: Sections keeps the opcodes in force, and RegionBuilder makes a region out of
 * their merged set. A region's opcodes follow its header, so it is built only when the next header
 * or the end of the tokens is reached. A region whose sample cannot be used is left out with a
 * warning while the others carry on, and regions that name the same file share one recording.
 */
#include "Tools/SfzReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "DataModels/SamplerInfo.h"
#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "Tools/NoteName.h"
#include "Tools/SfzText.h"

namespace Velmora::Core::Tools
{
namespace
{

using Opcodes = std::map<std::string, std::string>;
using LoopMode = InstrumentDescription::LoopMode;
using Orbilex::Core::FileStream;
using Orbilex::Core::Stream;
using Orbilex::Multimedia::WaveStream;

constexpr double CentsPerSemitone = 100.0;

// The spellings that other samplers also read, by the name used here.
const std::map<std::string, std::string>& Aliases()
{
    // Sections::Set swaps these names before storing, so "loopend" and "loop_end" in one section
    // are the same entry and the later one wins.
    static const std::map<std::string, std::string> aliases{
        {"loopmode", "loop_mode"}, {"loopstart", "loop_start"}, {"loopend", "loop_end"}, {"pitch", "tune"}};
    return aliases;
}

// The opcodes that RegionBuilder acts on. Read reports every other one as left out, except
// "default_path", which it checks apart, so an opcode newly handled in RegionBuilder must be added
// here as well.
const std::set<std::string>& RegionOpcodes()
{
    static const std::set<std::string> opcodes{
        "sample",    "key",    "lokey",  "hikey", "pitch_keycenter", "lovel",      "hivel",   "tune",
        "transpose", "volume", "offset", "end",   "loop_mode",       "loop_start", "loop_end"};
    return opcodes;
}

std::optional<double> ToNumber(const std::string& text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "12" is a number, while "12dB" and an empty text are not.
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

std::optional<int> ToKey(const std::string& text)
{
    if (const auto number = ToNumber(text))
    {
        // A number that is no key ends here and is not tried as a note name: "60" gives 60, "60.5"
        // and "128" give none. The range is tested before the cast, so the cast stays within int.
        return *number >= 0 && *number <= NoteName::HighestKey && *number == static_cast<int>(*number)
                   ? std::optional(static_cast<int>(*number))
                   : std::nullopt;
    }
    return NoteName::Parse(stdext::from_utf8(text));
}

// A WAVE file's points, opened again when the import needs them, so that listing reads headers alone.
std::shared_ptr<const InstrumentDescription::Recording>
OpenRecording(const std::filesystem::path& path, std::optional<DataModels::SamplerInfo::Loop>& loop)
{
    const stdext::tstring widePath = stdext::from_utf8(path.string());
    FileStream file(widePath, Stream::Mode::Read);
    WaveStream wave(file);
    auto recording = std::make_shared<InstrumentDescription::Recording>();
    recording->name = stdext::from_utf8(path.stem().string());
    recording->samplingRate = wave.GetSamplingRate();
    recording->channelCount =
        static_cast<int>(Orbilex::Audio::GetAudioSampleChannelCount(wave.GetSampleType()));
    recording->frameCount = static_cast<std::uint64_t>(wave.GetSize());
    // Handed out through the argument so that the caller can keep the loop beside the recording.
    loop = DataModels::SamplerInfo(wave).GetLoop();
    // Captures copies only, since the streams above are gone when this runs. A failure to open the
    // file then reaches whoever calls readChannels, not the catch in RegionBuilder::Open.
    recording->readChannels = [widePath, count = recording->frameCount, channels = recording->channelCount]
    {
        FileStream again(widePath, Stream::Mode::Read);
        WaveStream frames(again);
        std::vector<std::vector<float>> read(static_cast<std::size_t>(channels), std::vector<float>(count));
        if (channels == 1)
        {
            frames.Read<float>(count, read[0].data());
            return read;
        }
        // Open turns away files with more than two channels before a region can hold them, so this
        // reads stereo frames and splits them into one list per channel.
        std::vector<Orbilex::Audio::StereoSample<float>> stereo(count);
        frames.Read<Orbilex::Audio::StereoSample<float>>(count, stereo.data());
        for (std::size_t i = 0; i < count; ++i)
        {
            read[0][i] = stereo[i].left;
            read[1][i] = stereo[i].right;
        }
        return read;
    };
    return recording;
}

// Builds the regions from the sections' opcodes, in the order the file gives them.
class RegionBuilder
{
public:
    explicit RegionBuilder(std::filesystem::path folder) : folder(std::move(folder)) {}

    // The order of the steps matters: the origin is set first because the warnings quote it, and
    // Open must succeed before SetPoints, which reads the recording's frame count. The number
    // comes from Read and starts at 0.
    void Add(const Opcodes& opcodes, std::size_t number, InstrumentDescription& description)
    {
        const stdext::tstring origin = L"region " + std::to_wstring(number);
        const auto sample = opcodes.find("sample");
        if (sample == opcodes.end() || sample->second.empty())
        {
            description.warnings.push_back(origin + L" names no sample; it is left out");
            return;
        }
        std::string name = sample->second;
        std::replace(name.begin(), name.end(), '\\', '/');
        const auto defaultPath = opcodes.find("default_path");
        std::string prefix = defaultPath != opcodes.end() ? defaultPath->second : "";
        std::replace(prefix.begin(), prefix.end(), '\\', '/');
        // The prefix is joined as text, not as a folder: "drums/" and "kick.wav" give
        // "drums/kick.wav", while "drums_" gives "drums_kick.wav".
        const std::filesystem::path path = folder / (prefix + name);
        InstrumentDescription::Region region;
        region.origin = origin + L" (" + stdext::from_utf8(name) + L")";
        std::optional<DataModels::SamplerInfo::Loop> fileLoop;
        if (!Open(path, region, fileLoop, description))
        {
            return;
        }
        SetKeys(opcodes, region, description.warnings);
        SetPoints(opcodes, region, fileLoop, description.warnings);
        // The tuning is kept in cents and the transposition comes in semitones: tune=-20 with
        // transpose=2 gives 180.
        region.tuneCents = Number(opcodes, "tune", 0.0, region, description.warnings) +
                           Number(opcodes, "transpose", 0.0, region, description.warnings) * CentsPerSemitone;
        region.volumeDecibels = Number(opcodes, "volume", 0.0, region, description.warnings);
        description.regions.push_back(region);
    }

private:
    bool Open(const std::filesystem::path& path, InstrumentDescription::Region& region,
              std::optional<DataModels::SamplerInfo::Loop>& fileLoop, InstrumentDescription& description)
    {
        // With an error code the test does not throw; a path that cannot be examined counts as no
        // file.
        std::error_code error;
        // Only a file of its own: a device named as a sample could be read for ever.
        if (!std::filesystem::is_regular_file(path, error))
        {
            description.warnings.push_back(region.origin + L": " + stdext::from_utf8(path.string()) +
                                           L" is no file; the region is left out");
            return false;
        }
        // The key is the normalised path, so "a/../kick.wav" and "kick.wav" share an entry and the
        // headers are read once. The lookup adds an empty entry for a new path, which the catch
        // below removes.
        auto& opened = recordings[path.lexically_normal().string()];
        try
        {
            if (!opened.first)
            {
                opened.first = OpenRecording(path, opened.second);
            }
        }
        catch (const Orbilex::Core::ComException&)
        {
            description.warnings.push_back(region.origin + L": " + stdext::from_utf8(path.string()) +
                                           L" cannot be read as a WAVE file; the region is left out");
            // This ends the entry that the reference above points to, so nothing may use it
            // afterwards. The next region with the same path tries the file again.
            recordings.erase(path.lexically_normal().string());
            return false;
        }
        // Such a recording stays in the map, so later regions get their own warning without
        // opening the file again. Turning away zero frames matters to SetPoints, which subtracts
        // one from the count.
        if (opened.first->channelCount > 2 || opened.first->frameCount == 0 ||
            opened.first->samplingRate <= 0)
        {
            description.warnings.push_back(region.origin +
                                           L": its WAVE file has no points, no rate or more than "
                                           L"two channels; the region is left out");
            return false;
        }
        region.recording = opened.first;
        fileLoop = opened.second;
        return true;
    }

    // A missing opcode gives the fallback silently; one that is no number gives it with a warning.
    static double Number(const Opcodes& opcodes, const std::string& opcode, double fallback,
                         const InstrumentDescription::Region& region, std::vector<stdext::tstring>& warnings)
    {
        const auto found = opcodes.find(opcode);
        if (found == opcodes.end())
        {
            return fallback;
        }
        if (const auto value = ToNumber(found->second))
        {
            return *value;
        }
        warnings.push_back(region.origin + L": " + stdext::from_utf8(opcode + "=" + found->second) +
                           L" is no number; it is left out");
        return fallback;
    }

    static void SetKeys(const Opcodes& opcodes, InstrumentDescription::Region& region,
                        std::vector<stdext::tstring>& warnings)
    {
        const auto key = [&](const std::string& opcode, int fallback)
        {
            const auto found = opcodes.find(opcode);
            if (found == opcodes.end())
            {
                return fallback;
            }
            if (const auto parsed = ToKey(found->second))
            {
                return *parsed;
            }
            warnings.push_back(region.origin + L": " + stdext::from_utf8(opcode + "=" + found->second) +
                               L" is no key from 0 to 127; it is left out");
            return fallback;
        };
        // -1 stands for no usable "key", as a parsed key is never negative. key=60 alone sets the
        // low, high and root key to 60; adding lokey=58 widens the range to 58 to 60. Without any
        // of them the range is 0 to 127 and the root 60.
        const int single = key("key", -1);
        region.lowKey = key("lokey", single >= 0 ? single : 0);
        region.highKey = key("hikey", single >= 0 ? single : NoteName::HighestKey);
        region.rootKey = key("pitch_keycenter", single >= 0 ? single : 60);
        region.lowVelocity = static_cast<int>(Number(opcodes, "lovel", 1, region, warnings));
        region.highVelocity = static_cast<int>(Number(opcodes, "hivel", 127, region, warnings));
    }

    static void SetPoints(const Opcodes& opcodes, InstrumentDescription::Region& region,
                          const std::optional<DataModels::SamplerInfo::Loop>& fileLoop,
                          std::vector<stdext::tstring>& warnings)
    {
        // Open has made sure of at least one frame, so this does not wrap; 1000 frames give 999.
        const double last = static_cast<double>(region.recording->frameCount - 1);
        const auto point = [&](const std::string& opcode, double fallback)
        {
            // The fallback passes the same test, so a loop from the file that runs past its points
            // is warned about too. With 1000 frames, offset=1500 becomes 999.
            const double value = Number(opcodes, opcode, fallback, region, warnings);
            if (value < 0 || value > last)
            {
                warnings.push_back(region.origin + L": " + stdext::from_utf8(opcode) +
                                   L" lies outside the file's points; the nearest is taken");
            }
            return static_cast<std::uint64_t>(std::clamp(value, 0.0, last));
        };
        region.start = point("offset", 0);
        // An end before the start is raised to it: offset=500 with end=200 leaves both at 500.
        region.end = std::max(point("end", last), region.start);
        const bool hasOwnLoop = opcodes.contains("loop_start") || opcodes.contains("loop_end");
        const auto mode = opcodes.find("loop_mode");
        // A loop_mode in the opcodes wins. Without one, loop points from the opcodes or from the
        // WAVE file are enough to make the region loop.
        const std::string modeName = mode != opcodes.end()    ? mode->second
                                     : hasOwnLoop || fileLoop ? "loop_continuous"
                                                              : "no_loop";
        if (modeName == "loop_continuous" || modeName == "loop_sustain")
        {
            region.loopMode = modeName == "loop_continuous" ? LoopMode::Continuous : LoopMode::UntilRelease;
            // Each loop point is taken from the opcode, else from the file's own loop, else from
            // the first or last point of the file, so one opcode can move one end of the file's
            // loop.
            region.loopStart = point("loop_start", fileLoop ? static_cast<double>(fileLoop->start) : 0.0);
            region.loopEnd = point("loop_end", fileLoop ? static_cast<double>(fileLoop->end) : last);
            // Needs the start and end set above. With offset=100, a loop from the file that starts
            // at 50 fails the test and the region does not loop.
            if (region.loopStart < region.start || region.loopEnd > region.end ||
                region.loopEnd < region.loopStart)
            {
                warnings.push_back(region.origin +
                                   L": its loop lies outside the points it plays; it plays as a "
                                   L"one-shot");
                region.loopMode = LoopMode::OneShot;
            }
        }
        else if (modeName != "no_loop" && modeName != "one_shot")
        {
            // Only warns: the loop mode keeps the value the region was created with, as it does
            // for no_loop and one_shot.
            warnings.push_back(
                region.origin + L": loop_mode=" + stdext::from_utf8(modeName) +
                L" is none of no_loop, one_shot, loop_continuous and loop_sustain; it plays as a "
                L"one-shot");
        }
    }

    std::filesystem::path folder;
    // Each file's recording with the loop found in it, by normalised path; kept as long as the
    // builder, which is one call of Read.
    std::map<std::string, std::pair<std::shared_ptr<const InstrumentDescription::Recording>,
                                    std::optional<DataModels::SamplerInfo::Loop>>>
        recordings;
};

// The sections in force: a new one clears those it contains, and a region is all of them merged.
class Sections
{
public:
    // Returns whether the header opens a region.
    bool Open(const std::string& header, std::map<std::string, std::size_t>& unknownHeaders)
    {
        // From the outermost to the innermost. The position of a name is also its index in the
        // opcodes array, so the two must have the same length and order.
        static const std::vector<std::string> levels{"control", "global", "master", "group", "region"};
        const auto level = std::find(levels.begin(), levels.end(), header);
        if (level == levels.end())
        {
            ++unknownHeaders["<" + header + ">"];
            // Without a current section, Set refuses the opcodes that follow until a known header
            // comes. The known sections keep theirs.
            current = nullptr;
            return false;
        }
        const auto index = static_cast<std::size_t>(level - levels.begin());
        // A "group" header clears the group and region levels but keeps control, global and
        // master.
        for (std::size_t i = index; i < opcodes.size(); ++i)
        {
            opcodes[i].clear();
        }
        current = &opcodes[index];
        return header == "region";
    }
    // False for the opcodes of a section that is left out.
    bool Set(const std::string& opcode, const std::string& value)
    {
        if (current != nullptr)
        {
            const auto alias = Aliases().find(opcode);
            (*current)[alias != Aliases().end() ? alias->second : opcode] = value;
        }
        return current != nullptr;
    }
    Opcodes Merged() const
    {
        Opcodes merged;
        // Goes from the outside in, so inner sections override: volume=-6 in global and volume=-3
        // in the region merge to -3.
        for (const Opcodes& level : opcodes)
        {
            for (const auto& [opcode, value] : level)
            {
                merged[opcode] = value;
            }
        }
        return merged;
    }

private:
    std::array<Opcodes, 5> opcodes;
    // Opcodes before the first header go to the control level. The pointer leads into this
    // object's own array, so a copy of the object would still write to the original.
    Opcodes* current = &opcodes[0];
};

} // namespace

InstrumentDescription SfzReader::Read(const stdext::tstring& path)
{
    const std::filesystem::path file = stdext::to_utf8(path);
    const SfzText text(file);
    InstrumentDescription description;
    description.name = stdext::from_utf8(file.stem().string());
    for (const auto& problem : text.GetProblems())
    {
        description.warnings.push_back(stdext::from_utf8(problem) + L": left out");
    }
    RegionBuilder builder(file.parent_path());
    Sections sections;
    std::map<std::string, std::size_t> unknownHeaders;
    std::map<std::string, std::size_t> leftOut;
    std::size_t regionCount = 0;
    bool isInRegion = false;
    const auto finishRegion = [&]
    {
        if (isInRegion)
        {
            const Opcodes merged = sections.Merged();
            for (const auto& [opcode, value] : merged)
            {
                // Supported opcodes add 0 and so leave entries with a zero count, which the list
                // below skips. An inherited opcode counts once per region: one in global with
                // three regions gives 3.
                leftOut[opcode] += RegionOpcodes().contains(opcode) || opcode == "default_path" ? 0 : 1;
            }
            builder.Add(merged, regionCount++, description);
        }
        isInRegion = false;
    };
    for (const auto& token : text.GetTokens())
    {
        if (!token.header.empty())
        {
            // Must come before Open, which clears the levels that the finished region still needs.
            finishRegion();
            isInRegion = sections.Open(token.header, unknownHeaders);
        }
        else if (!sections.Set(token.opcode, token.value))
        {
            // Opcodes under an unknown header count once each time they appear.
            ++leftOut[token.opcode];
        }
    }
    // No header follows the last region, so it is finished here.
    finishRegion();
    stdext::tstring list;
    for (const auto& [opcode, count] : leftOut)
    {
        // The names come out in the sorted order of the map, with a comma only once something has
        // been listed.
        list += count == 0 ? L""
                           : (list.empty() ? L"" : L", ") + stdext::from_utf8(opcode) + L" (" +
                                 std::to_wstring(count) + L")";
    }
    if (!list.empty())
    {
        description.warnings.push_back(
            L"opcodes left out, as a zone has nothing like them (regions that set them): " + list);
    }
    for (const auto& [header, count] : unknownHeaders)
    {
        description.warnings.push_back(stdext::from_utf8(header) + L" sections left out (" +
                                       std::to_wstring(count) + L")");
    }
    return description;
}

} // namespace Velmora::Core::Tools
