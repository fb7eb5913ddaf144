/*
 * Lists the audio devices and auditions a sample or a key, either on a device or into a WAVE file.
 * Play and PlayKey each prepare a start and a stop action and pass them to one of two runners:
 * Audition switches playback on and waits in real time, while Render pulls the sound from the data
 * model block by block without a device. SelectDevice has to come before Audition, and rendering
 * skips it. The position of a word in StartWords links the --from option to the playback commands
 * and address fields.
 */
#include "AudioCommands.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "CommandError.h"
#include "DataModels/MainDataModel.h"
#include "ErrorReport.h"
#include "Orbilex/Audio/StereoSample.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "Progress.h"
#include "Tools/NoteName.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Cli
{
namespace
{

// A key as a number from 0 to 127 or as a note name.
int ParseKey(const std::string& text)
{
    // Text made of digits alone is taken as a number, everything else as a note name. Only the
    // first four digits are converted, so a long run such as 99999999999 becomes 9999 and is
    // refused by the range test below, where std::stoi would otherwise throw for overflow.
    const bool isNumber = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    const std::optional<int> key = isNumber ? std::optional<int>(std::stoi(text.substr(0, 4)))
                                            : Core::Tools::NoteName::Parse(stdext::from_utf8(text));
    // The missing value is tested first, because dereferencing an empty optional is undefined.
    if (!key || *key < Core::Tools::NoteName::LowestKey || *key > Core::Tools::NoteName::HighestKey)
    {
        throw CommandError::Usage(L"KEY: " + stdext::from_utf8(text) +
                                  L" is neither a key from 0 to 127 nor a note name such as C4");
    }
    return *key;
}

using Json = Output::Json;
using Core::ViewModels::SampleViewModel;
using AddressField = SampleViewModel::AddressField;

// A sample plays for its own length unless told otherwise, but never longer than this by default.
constexpr double LongestDefaultSeconds = 10.0;
constexpr auto ProgressInterval = std::chrono::milliseconds(100);
// A rendering is written at the rate of the usual device, in blocks of a tenth of a second.
constexpr std::int32_t RenderSamplingRate = 48000;
constexpr std::uint64_t RenderBlockFrames = 4800;

// The order is a contract: a word's position, 0 for Start and 1 to 8 for the offsets, is the index
// StartCommand and StartField work with. Changing the order or adding a word means changing both
// of them too.
const std::vector<std::string>& StartWords()
{
    static const std::vector<std::string> words{"Start",   "Offset1", "Offset2", "Offset3", "Offset4",
                                                "Offset5", "Offset6", "Offset7", "Offset8"};
    return words;
}

// A word outside the list would give 9, one past the last entry. The IsMember check on --from and
// the default Start keep that from happening.
int StartIndex(const std::string& word)
{
    const auto& words = StartWords();
    return static_cast<int>(std::find(words.begin(), words.end(), word) - words.begin());
}

// Picks the getter by position and calls it on the sample. The index is not tested here, so it has
// to be one that StartIndex found, from 0 to 8.
Tarvenel::Windows::Input::ICommand& StartCommand(SampleViewModel& sample, int startIndex)
{
    using Get = Tarvenel::Windows::Input::ICommand& (SampleViewModel::*)();
    // Kept in the order of StartWords.
    static constexpr Get commands[] = {
        &SampleViewModel::GetStartSamplePlaybackFromStartAddressCommand,
        &SampleViewModel::GetStartSamplePlaybackFromOffset1AddressCommand,
        &SampleViewModel::GetStartSamplePlaybackFromOffset2AddressCommand,
        &SampleViewModel::GetStartSamplePlaybackFromOffset3AddressCommand,
        &SampleViewModel::GetStartSamplePlaybackFromOffset4AddressCommand,
        &SampleViewModel::GetStartSamplePlaybackFromOffset5AddressCommand,
        &SampleViewModel::GetStartSamplePlaybackFromOffset6AddressCommand,
        &SampleViewModel::GetStartSamplePlaybackFromOffset7AddressCommand,
        &SampleViewModel::GetStartSamplePlaybackFromOffset8AddressCommand,
    };
    return (sample.*commands[startIndex])();
}

// Relies on AddressField holding Offset1 to Offset8 as consecutive values. Index 3, for example,
// gives Offset1 + 3 - 1, which is Offset3. Start is treated apart, so it need not stand next to
// them.
AddressField StartField(int startIndex)
{
    return startIndex == 0
               ? AddressField::Start
               : static_cast<AddressField>(static_cast<int>(AddressField::Offset1) + startIndex - 1);
}

} // namespace

// The options write straight into the member fields, and the callbacks capture this, so the object
// must outlive the parsing and the run of the command line.
AudioCommands::AudioCommands(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    CLI::App* devices = registrar.Add("devices", "The audio output devices; * marks the one selected",
                                      [this] { return Devices(); });
    registrar.AddJson(devices);

    CLI::App* play = registrar.Add("play",
                                   "Audition sample N on an audio device (the default one unless --device) "
                                   "for S seconds; by default for "
                                   "its length at its rate, at most 10 s; a looped sample plays on for S",
                                   [this] { return Play(); });
    registrar.AddFolder(play, folder);
    play->add_option("N", sampleNumber, "The sample")->required();
    play->add_option("--from", from, "Start or Offset1 to Offset8")->check(CLI::IsMember(StartWords()));
    // The field starts at -1, which the range keeps a user from typing, so a negative value means
    // the option was not given. Zero is a real request for no time at all.
    play->add_option("--seconds", seconds, "How long to play")->check(CLI::Range(0.0, 3600.0));
    AddOutputOptions(play);

    CLI::App* playKey = registrar.Add(
        "play-key",
        "Play key KEY (0 to 127, or a note name such as C4) of multisample M through its key zones, with the "
        "multisample layered with it (NAME-L left, NAME-R right), held for S seconds",
        [this] { return PlayKey(); });
    registrar.AddFolder(playKey, folder);
    playKey->add_option("M", multisampleNumber, "The multisample")->required();
    // Taken as text because it may be a note name; PlayKey parses it, so a wrong key is reported
    // only after the pair has been opened.
    playKey->add_option("KEY", keyText, "The key: a number from 0 to 127 or a note name")->required();
    playKey->add_option("--seconds", keySeconds, "How long the key is held")->check(CLI::Range(0.0, 3600.0));
    playKey->add_option("--velocity", velocity, "How hard the key is struck, 1 to 127")
        ->check(CLI::Range(1, 127));
    AddOutputOptions(playKey);
}

// Where a sound goes: a device, or a file instead.
void AudioCommands::AddOutputOptions(CLI::App* command)
{
    // play and play-key share the fields behind these two options. excludes makes the parser
    // refuse a command line that names both a device and a file.
    CLI::Option* device =
        command->add_option("--device", deviceNumber, "The device's number in the devices list");
    command
        ->add_option("--render", renderFile,
                     "Write what would be heard to this WAVE file (48 kHz stereo 32-bit float) instead of "
                     "playing it on a device")
        ->excludes(device);
}

ExitStatus AudioCommands::Devices()
{
    // Needs no pair, so the devices can be listed without a folder.
    auto& viewModel = session.OpenWithoutPair().GetViewModel();
    const auto& names = viewModel.GetAudioOutputDeviceNames();
    const int selected = viewModel.GetSelectedAudioOutputDeviceId();
    const Output output = session.GetOutput();
    if (output.IsJson())
    {
        Json list = Json::array();
        for (const auto& name : names)
        {
            list.push_back(Output::ToText(name));
        }
        output.PrintJson({{"AudioOutputDeviceNames", list}, {"SelectedAudioOutputDeviceId", selected}});
        return ExitStatus::Success;
    }
    TextTable table({"Number", "Selected", "Name"});
    // The number shown is the position in the list, which is the number --device takes. When no
    // device is selected, no row gets the star.
    for (int number = 0; number < names.GetCount(); ++number)
    {
        table.AddRow({std::to_string(number), number == selected ? "*" : "", Output::ToText(names[number])});
    }
    if (table.IsEmpty())
    {
        output.PrintLine("no audio output devices");
    }
    else
    {
        output.PrintTable(table);
    }
    return ExitStatus::Success;
}

ExitStatus AudioCommands::Play()
{
    Document& document = session.Open(folder);
    auto& model = document.GetViewModel().GetMainDataModel();
    // Rendering leaves before SelectDevice, so it works on a machine without any audio device. It
    // starts the sample on the data model directly, with the address that --from stands for,
    // instead of going through the view model's playback command.
    if (!renderFile.empty())
    {
        const auto& sample = document.SelectSample(sampleNumber);
        const std::uint32_t address = sample.GetAddress(StartField(StartIndex(from)));
        Render(
            model, seconds >= 0.0 ? seconds : DefaultSeconds(sample),
            [&] { model.PlaySample(sample.GetNumber(), address); }, [&] { model.StopSample(); });
        return ExitStatus::Success;
    }
    SelectDevice(document);
    auto& sample = document.SelectSample(sampleNumber);
    // The actions capture local variables by reference. That holds because Audition runs them
    // before it returns and does not keep them.
    Audition(
        document, "playing " + Output::ToText(sample.GetName()),
        seconds >= 0.0 ? seconds : DefaultSeconds(sample),
        [&] { Document::Execute(StartCommand(sample, StartIndex(from)), L"playback is off"); },
        [&] { Document::Execute(sample.GetStopSamplePlaybackCommand(), L"playback is off"); });
    return ExitStatus::Success;
}

ExitStatus AudioCommands::PlayKey()
{
    Document& document = session.Open(folder);
    const int key = ParseKey(keyText);
    auto& multisample = document.SelectMultisample(multisampleNumber);
    auto& model = document.GetViewModel().GetMainDataModel();
    const auto start = [&]
    {
        // A result of 0 means that nothing started, and waiting out the time in silence would
        // mislead. In Audition the exception switches playback off again; in Render it comes
        // before the file is opened, so no file is written.
        if (model.PlayKey(multisampleNumber, key, velocity) == 0)
        {
            throw CommandError::Failure(L"no zone of " + multisample.GetName() + L" plays key " +
                                        Core::Tools::NoteName::FormatWithNumber(key));
        }
    };
    const auto stop = [&] { model.ReleaseKey(-1); };
    if (!renderFile.empty())
    {
        Render(model, keySeconds, start, stop);
        return ExitStatus::Success;
    }
    SelectDevice(document);
    Audition(document,
             "playing " + Output::ToText(Core::Tools::NoteName::Format(key)) + " of " +
                 Output::ToText(multisample.GetName()),
             keySeconds, start, stop);
    return ExitStatus::Success;
}

void AudioCommands::SelectDevice(Document& document) const
{
    auto& viewModel = document.GetViewModel();
    // Tested first, because with no devices the range in the next message would read 0 to -1.
    if (viewModel.GetAudioOutputDeviceNames().GetCount() == 0)
    {
        throw CommandError::Failure(L"there is no audio output device");
    }
    // The numbers run from 0 to count - 1: with three devices, 3 is refused and the message says 0
    // to 2.
    if (const int count = viewModel.GetAudioOutputDeviceNames().GetCount(); deviceNumber >= count)
    {
        // The data model refuses a position outside its list with no more than "The parameter is incorrect."
        throw CommandError::Failure(L"device " + std::to_wstring(deviceNumber) + L" does not exist (0 to " +
                                    std::to_wstring(count - 1) + L"; velmora devices lists them)");
    }
    // Without --device the field is -1 and the selection stays as it was.
    if (deviceNumber >= 0)
    {
        viewModel.SetSelectedAudioOutputDeviceId(deviceNumber);
    }
    // Reads the selection back, which covers both a run without --device and one where nothing was
    // selected before.
    if (viewModel.GetSelectedAudioOutputDeviceId() < 0)
    {
        throw CommandError::Failure(L"no audio output device is selected (--device chooses one)");
    }
}

double AudioCommands::DefaultSeconds(const Document::SampleViewModel& sample) const
{
    const double rate = Core::DataModels::SampleImage::ConvertPitchToSamplingRate(sample.GetPitch());
    const std::uint32_t first = sample.GetAddress(StartField(StartIndex(from)));
    // The end address belongs to the sample, hence the + 1. From 1000 to 48999 there are 48000
    // points, which at 48000 Hz last one second. The subtraction is done in double, so a start
    // beyond the end gives a negative number instead of wrapping, and the clamp makes that 0.
    const double points = static_cast<double>(sample.GetEndAddress()) - first + 1.0;
    return std::clamp(points / rate, 0.0, LongestDefaultSeconds);
}

// The same rendering as a device's render thread asks for, without a device: playback need not be on.
void AudioCommands::Render(Core::DataModels::MainDataModel& model, double renderSeconds, const Action& start,
                           const Action& stop) const
{
    // Stands outside the try: when the start itself fails, there is nothing to stop.
    start();
    try
    {
        WriteRendering(model, renderSeconds);
    }
    catch (const Orbilex::Core::ComException& e)
    {
        stop();
        // The sound is stopped before the error is translated, and the message names the file,
        // which the stream's own description may not do.
        throw CommandError::Failure(
            stdext::from_utf8(renderFile) + L": " +
            stdext::from_utf8(ErrorReport::Describe(e.GetDescription(), e.GetResultCode())));
    }
    stop();
}

void AudioCommands::WriteRendering(Core::DataModels::MainDataModel& model, double renderSeconds) const
{
    // The file is declared before the wave stream that writes to it, so it is destroyed after it.
    Orbilex::Core::FileStream file(stdext::from_utf8(renderFile), Orbilex::Core::Stream::Mode::Write);
    Orbilex::Multimedia::WaveStream wave(file);
    wave.SetFormat(RenderSamplingRate, Orbilex::Audio::AudioSampleType::StereoFloat);
    // A stereo frame is two floats, left first, as the render buffer interleaves them.
    static_assert(sizeof(Orbilex::Audio::StereoSample<float>) == 2 * sizeof(float));
    std::vector<Orbilex::Audio::StereoSample<float>> block(RenderBlockFrames);
    // Time becomes a whole number of frames, rounded to the nearest. A quarter of a second is
    // 12000 frames, written below as blocks of 4800, 4800 and 2400; zero seconds write no frames.
    auto remaining = static_cast<std::uint64_t>(std::llround(renderSeconds * RenderSamplingRate));
    while (remaining > 0)
    {
        const std::uint64_t count = std::min(remaining, RenderBlockFrames);
        // The count is in stereo frames, not in floats, both here and in the write. The last block
        // may be shorter, and then only its first count entries are used.
        model.RenderSamplePlayback(reinterpret_cast<float*>(block.data()), count, RenderSamplingRate);
        wave.Write(count, block.data());
        remaining -= count;
    }
    wave.Detach();
}

void AudioCommands::Audition(Document& document, const std::string& title, double playSeconds,
                             const Action& start, const Action& stop) const
{
    auto& viewModel = document.GetViewModel();
    // Playback has to be on before the start action runs. The setter reports nothing here, so the
    // state is read back to learn whether the device started.
    viewModel.SetIsSamplePlaybackEnabled(true);
    if (!viewModel.IsSamplePlaybackEnabled())
    {
        throw CommandError::Failure(L"the audio output device did not start");
    }
    // Progress goes to the error stream, which keeps standard output free of it.
    Progress progress(session.GetTerminal().GetErrors(), session.IsProgressShown());
    try
    {
        start();
        // The steady clock is not moved by changes of the system time. The time counts from after
        // the start action, so a slow start does not shorten the sound.
        const auto begin = std::chrono::steady_clock::now();
        const auto end = begin + std::chrono::duration<double>(playSeconds);
        for (auto now = begin; now < end; now = std::chrono::steady_clock::now())
        {
            progress.Show(title + ": " +
                          Output::ToFixed(std::chrono::duration<double>(now - begin).count(), 1) + " of " +
                          Output::ToFixed(playSeconds, 1) + " s");
            // Sleeps for the progress interval or for what is left, whichever is shorter. With
            // 0.25 s to play, the waits are about 100, 100 and 50 ms, and the sound does not run
            // on to the next full interval.
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                ProgressInterval,
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(end - now)));
        }
        stop();
    }
    catch (...)
    {
        // Also reached when the start action throws, so a failed audition does not leave playback
        // switched on.
        viewModel.SetIsSamplePlaybackEnabled(false);
        throw;
    }
    viewModel.SetIsSamplePlaybackEnabled(false);
}

} // namespace Velmora::Cli
