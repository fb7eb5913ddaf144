#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "Tools/KeyMap.h"
#include "Tools/WaveFileInfo.h"

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
}

namespace Velmora::Desktop
{

class DialogPresenter;

// WAVE files dropped on the sample list: they go in at the drop row through the sample commands, as if
// chosen in the file dialog (so the emphasis-filter window asks as it does there), and with a multisample
// wanted, a multisample is then built over them by the files' keys: the same key map as the command-line
// shell's (Tools/KeyMap), one zone per file at its original key, two layers for stereo files.
//
// The key map is worked out before anything changes; a refused map changes nothing. When the user stops
// the insertion part way, the multisample covers the files that went in.
class WaveFileDrop
{
public:
    using MainWindowViewModel = Core::ViewModels::MainWindowViewModel;
    // Runs a command that may take a while (with the window's progress and error report).
    using Runner = std::function<void(const std::function<void()>& work)>;

    WaveFileDrop(MainWindowViewModel& viewModel, DialogPresenter& presenter, Runner runner);

    // Folders stand for the WAVE files directly in them, by name; files stand for themselves.
    static std::vector<std::wstring> CollectFiles(const QStringList& paths);
    // The stem the file names share ("Piano" for "Piano C4.wav" and "Piano C5.wav"), else the folder's name.
    static std::wstring NameMultisample(const std::vector<std::wstring>& fileNames);

    // row -1 appends. Errors leave as the shell's errors.
    void Insert(const std::vector<std::wstring>& fileNames, int row);
    void InsertAsMultisample(const std::vector<std::wstring>& fileNames, int row);

private:
    MainWindowViewModel& viewModel;
    DialogPresenter& presenter;
    Runner runner;
};

} // namespace Velmora::Desktop
