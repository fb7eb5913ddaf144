/*
 * Turns a key map into multisamples by driving the view models' append commands and then filling
 * in what was appended. The first sample of each file is worked out beforehand, so that a zone can
 * find its sample from its file's index and its layer's channel. Each append has to come before
 * the lookup of the last item, which is taken to be the new one. A refused command throws and
 * leaves what was built until then in place.
 */
#include "Tools/MultisampleBuilder.h"

#include <algorithm>

#include "Tarvenel/ComponentModel/PresentationException.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MultisampleViewModel.h"

namespace Velmora::Core::Tools
{
namespace
{

// A command the view model does not offer right now is refused with the shell's kind of error.
void Execute(Tarvenel::Windows::Input::ICommand& command, const wchar_t* refusal)
{
    if (!command.CanExecute({}))
    {
        throw Tarvenel::ComponentModel::PresentationException(refusal);
    }
    command.Execute({});
}

// A running sum of channel counts: files with 1, 2 and 1 channels from sample 10 on start at 10,
// 11 and 13.
std::vector<int> FirstSampleOfEachFile(const std::vector<WaveFileInfo>& files, int firstSampleId)
{
    std::vector<int> firstSamples;
    int next = firstSampleId;
    for (const WaveFileInfo& file : files)
    {
        firstSamples.push_back(next);
        next += file.GetChannelCount();
    }
    return firstSamples;
}

} // namespace

void MultisampleBuilder::Build(ViewModels::MainWindowViewModel& viewModel,
                               const std::vector<WaveFileInfo>& files, const KeyMap& keyMap,
                               int firstSampleId, const stdext::tstring& name)
{
    const std::vector<int> firstSamples = FirstSampleOfEachFile(files, firstSampleId);
    auto& multisamples = viewModel.GetMultisamples();
    for (const KeyMap::Layer& layer : keyMap.GetLayers(name))
    {
        Execute(viewModel.GetAppendMultisampleCommand(), L"No multisample can be added.");
        const auto multisample = multisamples[multisamples.GetCount() - 1];
        viewModel.SetSelectedMultisample(multisample);
        multisample->SetName(layer.name);
        for (const KeyMap::Zone& zone : keyMap.GetZones())
        {
            Execute(multisample->GetAppendIndexCommand(), L"No zone can be added.");
            const auto& indices = multisample->GetIndices();
            const auto index = indices[indices.GetCount() - 1];
            // A mono file has no second channel, so in a layer for channel 1 it falls back to
            // channel 0 and both layers play the same sample.
            const int channel = std::min(layer.channel, files[zone.fileIndex].GetChannelCount() - 1);
            index->SetSampleId(firstSamples[zone.fileIndex] + channel);
            index->SetOriginalKey(zone.originalKey);
            index->SetTopKey(zone.topKey);
            index->SetPitch(zone.pitch);
            index->SetLevel(zone.level);
        }
    }
}

} // namespace Velmora::Core::Tools
