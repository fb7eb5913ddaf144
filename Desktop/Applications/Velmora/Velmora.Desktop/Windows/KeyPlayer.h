#pragma once

#include <map>

#include <QObject>
#include <QString>

#include "Binding/ErrorReporter.h"

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
}

namespace Velmora::Desktop
{

class KeyboardStrip;

// Sounds the keys that the keyboard strip, the computer keyboard and MIDI keyboards press, through the main
// window view model, and shows them down on the strip. A key that two sources hold sounds until both let
// it go. A key that cannot be heard says why.
//
// Thread: the user-interface thread only.
class KeyPlayer final : public QObject
{
    Q_OBJECT

public:
    // The mouse and the computer keyboard play at the zones' own level.
    static constexpr int FullVelocity = 127;

    KeyPlayer(Core::ViewModels::MainWindowViewModel& viewModel, const ErrorReporter& errorReporter,
              KeyboardStrip& strip, QObject* parent = nullptr);

    void Press(int key, int velocity = FullVelocity);
    void Release(int key);
    void ReleaseAll();

Q_SIGNALS:
    // Why a key pressed is not heard: playback is off, no multisample is selected, or no zone reaches it.
    void unheard(const QString& reason);

private:
    void TellWhyUnheard(int key, int voices);

    Core::ViewModels::MainWindowViewModel& viewModel;
    const ErrorReporter& errorReporter;
    KeyboardStrip& strip;
    // How many sources hold each key down.
    std::map<int, int> holders;
};

} // namespace Velmora::Desktop
