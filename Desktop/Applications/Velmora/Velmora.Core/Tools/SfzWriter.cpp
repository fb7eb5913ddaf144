/*
 * Exports an instrument as an SFZ text and a folder of WAVE files. The constructor settles one
 * file name per sound, in the order of the plan's sounds, and GetFiles, Write and the text all use
 * that list, so they agree on the names. Write makes the folder, then the WAVE files and last the
 * text, in which each region refers to its sound by number. The instrument is held by reference
 * and must outlive the writer.
 */
#include "Tools/SfzWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <sstream>

#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Core::Tools
{
namespace
{

using Region = InstrumentPlan::Region;
using Side = StereoPair::Side;

// The file's pan, from the left to the right side.
constexpr int FullPan = 100;

std::string Lowered(std::string text)
{
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A file name from a record name: the characters a folder cannot hold become '_', and a name taken already,
// in any case, gets the sound's number.
std::string FileNameFor(const stdext::tstring& name, std::size_t sound, std::set<std::string>& taken)
{
    std::string base = stdext::to_utf8(name);
    std::replace_if(
        base.begin(), base.end(), [](char c) { return c == '/' || c == '\\' || c < ' '; }, '_');
    // An empty name gives "sound.wav" and ".kick" gives "sound.kick.wav", so no file starts with a
    // dot, which would hide it on Unix systems.
    if (base.empty() || base.front() == '.')
    {
        base = "sound" + base;
    }
    // The comparison ignores case because some file systems do: after "Kick", a sound 3 named
    // "kick" becomes "kick 3.wav".
    if (!taken.insert(Lowered(base)).second)
    {
        base += " " + std::to_string(sound);
        taken.insert(Lowered(base));
    }
    return base + ".wav";
}

void WriteRegion(std::ostream& text, const InstrumentExport& instrument, const Region& region,
                 const std::string& soundFile)
{
    const InstrumentPlan::Sound& sound = instrument.GetPlan().GetSounds()[region.sound];
    const DataModels::ExportedSample& rendering = instrument.GetRendering(sound.sampleId);
    text << "\n<region>\nsample=" << soundFile << "\nlokey=" << region.lowKey << "\nhikey=" << region.highKey
         << "\npitch_keycenter=" << region.rootKey << '\n';
    if (!region.tracksKeys)
    {
        text << "pitch_keytrack=0\n";
    }
    // Both tunes are added before the split, so that their cents together can carry into a
    // semitone. Zero parts are left out below, since zero is the default of these opcodes.
    const InstrumentPlan::SplitTune tune = InstrumentPlan::Split(region.tuneCents + rendering.GetTuneCents());
    if (tune.semitones != 0)
    {
        text << "transpose=" << tune.semitones << '\n';
    }
    if (tune.cents != 0)
    {
        text << "tune=" << tune.cents << '\n';
    }
    if (region.levelDecibels != 0.0)
    {
        text << "volume=" << region.levelDecibels << '\n';
    }
    if (region.side != Side::Both)
    {
        text << "pan=" << (region.side == Side::Left ? -FullPan : FullPan) << '\n';
    }
    if (rendering.IsLooped())
    {
        // The loop's end in SFZ is the last point played, not the one after it: 1000 values give
        // loop_end=999.
        text << "loop_mode=loop_continuous\nloop_start=" << rendering.GetLoopPoint()
             << "\nloop_end=" << rendering.GetValues().size() - 1 << '\n';
    }
    else
    {
        // Written out because a player may otherwise take a loop from the WAVE file itself.
        text << "loop_mode=no_loop\n";
    }
}

std::string Text(const InstrumentExport& instrument, const std::string& samplesFolder,
                 const std::vector<std::string>& soundFiles)
{
    std::ostringstream text;
    // The default path is put directly before each sample name, so it has to end in a slash.
    text << "// " << stdext::to_utf8(instrument.GetPlan().GetName())
         << ": a region per key zone, as the instrument plays it\n\n<control>\ndefault_path=" << samplesFolder
         << "\n\n// The amplitude follows the velocity linearly, as on the "
            "instrument.\n<global>\namp_velcurve_127=1\n";
    for (const Region& region : instrument.GetPlan().GetRegions())
    {
        // Several regions may name the same sound. A number outside the list raises out_of_range
        // here, before WriteRegion uses it as an unchecked index.
        WriteRegion(text, instrument, region, soundFiles.at(region.sound));
    }
    return text.str();
}

} // namespace

SfzWriter::SfzWriter(const InstrumentExport& instrument, const std::filesystem::path& file,
                     Orbilex::Multimedia::WaveBitDepth bitDepth)
    : instrument(instrument), file(file), folder(file.parent_path() / file.stem()), bitDepth(bitDepth)
{
    std::set<std::string> taken;
    for (std::size_t number = 0; number < instrument.GetPlan().GetSounds().size(); ++number)
    {
        soundFiles.push_back(FileNameFor(instrument.GetSoundName(number), number, taken));
    }
}

// Only builds paths and touches no file, so it can be called before Write.
std::vector<std::filesystem::path> SfzWriter::GetFiles() const
{
    std::vector<std::filesystem::path> files{file};
    for (const std::string& soundFile : soundFiles)
    {
        files.push_back(folder / soundFile);
    }
    return files;
}

void SfzWriter::Write() const
{
    // A folder that exists already is no error.
    std::filesystem::create_directories(folder);
    const auto& sounds = instrument.GetPlan().GetSounds();
    for (std::size_t number = 0; number < sounds.size(); ++number)
    {
        // Null means that the sound has no right side and is written with one channel.
        const DataModels::ExportedSample* right = instrument.GetRightRendering(sounds[number]);
        DataModels::ExportedSample::WriteWave(
            stdext::from_utf8((folder / soundFiles[number]).string()),
            Orbilex::Multimedia::SampleTypeOf(bitDepth, right == nullptr ? 1 : 2),
            static_cast<std::uint32_t>(instrument.GetUnityKey(number)),
            instrument.GetRendering(sounds[number].sampleId), right);
    }
    // The path is relative to the SFZ file, so the file and its folder can be moved together.
    const std::string text = Text(instrument, file.stem().string() + "/", soundFiles);
    // Coming last, the text is not written when an exception stops the WAVE files.
    Orbilex::Core::FileStream stream(stdext::from_utf8(file.string()), Orbilex::Core::Stream::Mode::Write);
    stream.Write(text.size(), text.data());
    stream.Close();
}

} // namespace Velmora::Core::Tools
