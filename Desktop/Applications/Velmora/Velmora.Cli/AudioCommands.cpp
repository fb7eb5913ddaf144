#include "AudioCommands.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "CommandError.h"
#include "Progress.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Cli
{
namespace
{

using Json = Output::Json;
using Core::ViewModels::SampleViewModel;
using AddressField = SampleViewModel::AddressField;

// A sample plays for its own length unless told otherwise, but never longer than this by default.
constexpr double LongestDefaultSeconds = 10.0;
constexpr auto ProgressInterval = std::chrono::milliseconds(100);

const std::vector<std::string>& StartWords()
{
    static const std::vector<std::string> words{"Start",   "Offset1", "Offset2", "Offset3", "Offset4",
                                                "Offset5", "Offset6", "Offset7", "Offset8"};
    return words;
}

int StartIndex(const std::string& word)
{
    const auto& words = StartWords();
    return static_cast<int>(std::find(words.begin(), words.end(), word) - words.begin());
}

Tarvenel::Windows::Input::ICommand& StartCommand(SampleViewModel& sample, int startIndex)
{
    using Get = Tarvenel::Windows::Input::ICommand& (SampleViewModel::*)();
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

AddressField StartField(int startIndex)
{
    return startIndex == 0
               ? AddressField::Start
               : static_cast<AddressField>(static_cast<int>(AddressField::Offset1) + startIndex - 1);
}

} // namespace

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
    play->add_option("--device", deviceNumber, "The device's number in the devices list");
    play->add_option("--seconds", seconds, "How long to play")->check(CLI::Range(0.0, 3600.0));
}

ExitStatus AudioCommands::Devices()
{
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
    auto& viewModel = document.GetViewModel();
    if (viewModel.GetAudioOutputDeviceNames().GetCount() == 0)
    {
        throw CommandError::Failure(L"there is no audio output device");
    }
    if (const int count = viewModel.GetAudioOutputDeviceNames().GetCount(); deviceNumber >= count)
    {
        // The data model refuses a position outside its list with no more than "The parameter is incorrect."
        throw CommandError::Failure(L"device " + std::to_wstring(deviceNumber) + L" does not exist (0 to " +
                                    std::to_wstring(count - 1) + L"; velmora devices lists them)");
    }
    if (deviceNumber >= 0)
    {
        viewModel.SetSelectedAudioOutputDeviceId(deviceNumber);
    }
    if (viewModel.GetSelectedAudioOutputDeviceId() < 0)
    {
        throw CommandError::Failure(L"no audio output device is selected (--device chooses one)");
    }
    auto& sample = document.SelectSample(sampleNumber);
    Audition(document, sample, seconds >= 0.0 ? seconds : DefaultSeconds(sample));
    return ExitStatus::Success;
}

double AudioCommands::DefaultSeconds(const Document::SampleViewModel& sample) const
{
    const double rate = Core::DataModels::SampleImage::ConvertPitchToSamplingRate(sample.GetPitch());
    const std::uint32_t first = sample.GetAddress(StartField(StartIndex(from)));
    const double points = static_cast<double>(sample.GetEndAddress()) - first + 1.0;
    return std::clamp(points / rate, 0.0, LongestDefaultSeconds);
}

void AudioCommands::Audition(Document& document, Document::SampleViewModel& sample, double playSeconds) const
{
    auto& viewModel = document.GetViewModel();
    viewModel.SetIsSamplePlaybackEnabled(true);
    if (!viewModel.IsSamplePlaybackEnabled())
    {
        throw CommandError::Failure(L"the audio output device did not start");
    }
    Progress progress(session.GetTerminal().GetErrors(), session.IsProgressShown());
    const std::string title = "playing " + Output::ToText(sample.GetName()) + ": ";
    try
    {
        Document::Execute(StartCommand(sample, StartIndex(from)), L"playback is off");
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::duration<double>(playSeconds);
        for (auto now = start; now < end; now = std::chrono::steady_clock::now())
        {
            progress.Show(title + Output::ToFixed(std::chrono::duration<double>(now - start).count(), 1) +
                          " of " + Output::ToFixed(playSeconds, 1) + " s");
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                ProgressInterval,
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(end - now)));
        }
        Document::Execute(sample.GetStopSamplePlaybackCommand(), L"playback is off");
    }
    catch (...)
    {
        viewModel.SetIsSamplePlaybackEnabled(false);
        throw;
    }
    viewModel.SetIsSamplePlaybackEnabled(false);
}

} // namespace Velmora::Cli
