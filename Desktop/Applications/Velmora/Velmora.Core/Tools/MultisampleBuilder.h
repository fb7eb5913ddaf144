#pragma once

#include <vector>

#include "Orbilex/Core/tstring.h"
#include "Tools/KeyMap.h"
#include "Tools/WaveFileInfo.h"

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
}

namespace Velmora::Core::Tools
{

// Applies a key map through the main window's commands, as a user would: one multisample per layer,
// one zone per file, each zone playing its file's sample (the layer's channel of a stereo file). The
// files' samples stand in the sample list from firstSampleId on, in file order, mono files taking one
// sample and stereo files two. The last multisample built stays selected.
class MultisampleBuilder
{
public:
    MultisampleBuilder() = delete;

    static void Build(ViewModels::MainWindowViewModel& viewModel, const std::vector<WaveFileInfo>& files,
                      const KeyMap& keyMap, int firstSampleId, const stdext::tstring& name);
};

} // namespace Velmora::Core::Tools
