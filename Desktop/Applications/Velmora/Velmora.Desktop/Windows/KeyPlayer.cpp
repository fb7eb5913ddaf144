/*
 * Counts the sources that hold each key, so that only the last Release of a key lifts it on the
 * strip and passes the release to the view model. Press sends each strike on, even of a key
 * already held, and the voices it gets back help TellWhyUnheard to choose a reason, if there is
 * one to give.
 */
#include "Windows/KeyPlayer.h"

#include "Tools/NoteName.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "Views/KeyboardStrip.h"

namespace Velmora::Desktop
{

KeyPlayer::KeyPlayer(Core::ViewModels::MainWindowViewModel& viewModel, const ErrorReporter& errorReporter,
                     KeyboardStrip& strip, QObject* parent)
    : QObject(parent), viewModel(viewModel), errorReporter(errorReporter), strip(strip)
{
}

void KeyPlayer::Press(int key, int velocity)
{
    ++holders[key];
    strip.SetKeyDown(key, true);
    int voices = 0;
    errorReporter.Run([&] { voices = viewModel.PlayKey(key, velocity); });
    TellWhyUnheard(key, voices);
}

void KeyPlayer::Release(int key)
{
    const auto held = holders.find(key);
    // Two presses make the count 2: the first release leaves 1 and returns, the second reaches 0
    // and goes on. A release without a press, as after ReleaseAll, changes nothing.
    if (held == holders.end() || --held->second > 0)
    {
        return;
    }
    holders.erase(held);
    strip.SetKeyDown(key, false);
    viewModel.ReleaseKey(key);
}

void KeyPlayer::ReleaseAll()
{
    for (const auto& [key, count] : holders)
    {
        strip.SetKeyDown(key, false);
    }
    holders.clear();
    viewModel.ReleaseKey(-1);
}

void KeyPlayer::TellWhyUnheard(int key, int voices)
{
    const auto& multisample = viewModel.GetSelectedMultisample();
    if (!multisample)
    {
        Q_EMIT unheard(tr("Select a multisample to play its keys"));
    }
    else if (voices == 0)
    {
        Q_EMIT unheard(tr("No zone of %1 reaches %2")
                           .arg(QString::fromStdWString(multisample->GetName()),
                                QString::fromStdWString(Core::Tools::NoteName::Format(key))));
    }
    else if (!viewModel.IsSamplePlaybackEnabled())
    {
        Q_EMIT unheard(tr("Turn on Playback to hear the keys"));
    }
}

} // namespace Velmora::Desktop
