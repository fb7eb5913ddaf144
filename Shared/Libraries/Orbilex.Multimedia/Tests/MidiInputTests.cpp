// The MIDI input on the machine's ALSA sequencer, with a sequencer client of the test's own that plays the
// keyboard. The tests that need the sequencer are skipped on a machine without /dev/snd/seq.
#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "Backends/Alsa/AlsaSequencer.h"
#include "Orbilex/Multimedia/MidiInput.h"
#include "TestSupport/SequencerKeyboard.h"

namespace Orbilex::Multimedia::Testing
{
namespace
{

using Note = MidiInput::Note;

using Velmora::TestSupport::SequencerKeyboard;

snd_seq_event_t NoteEvent(snd_seq_event_type_t type, int channel, int key, int velocity)
{
    snd_seq_event_t event{};
    event.type = type;
    event.data.note.channel = static_cast<unsigned char>(channel);
    event.data.note.note = static_cast<unsigned char>(key);
    event.data.note.velocity = static_cast<unsigned char>(velocity);
    return event;
}

// The entry that the input is expected to list for this keyboard; the test looks it up by
// equality, so client, port and name go in together.
MidiInput::Source SourceOf(const SequencerKeyboard& keyboard)
{
    return {keyboard.GetClientId(), keyboard.GetPortId(), SequencerKeyboard::GetName()};
}

// Waits on the input's descriptors until count notes have come, or a second has passed.
std::vector<Note> ReadNotes(MidiInput& input, std::size_t count)
{
    std::vector<Note> notes;
    // The limit is 100 rounds of at most 10 ms. A poll that returns early uses up a round too, and
    // since each Read is taken whole, more than count notes can come back.
    for (int wait = 0; wait < 100 && notes.size() < count; ++wait)
    {
        std::vector<pollfd> descriptors;
        for (const int descriptor : input.GetPollDescriptors())
        {
            descriptors.push_back({descriptor, POLLIN, 0});
        }
        // The result is not looked at, so Read is also called after a timeout and has to return no
        // notes then instead of blocking.
        poll(descriptors.data(), descriptors.size(), 10);
        for (const Note& note : input.Read())
        {
            notes.push_back(note);
        }
    }
    return notes;
}

} // namespace

// Calls the conversion directly and so needs no sequencer. Channel 9 and key 60 must come through
// unchanged, and a key going up has velocity 0 even where the note off carried 64.
TEST(MidiInputNotes, NoteEventsBecomeKeysDownAndUpAndOtherEventsNothing)
{
    using Backends::AlsaSequencer;
    struct Case
    {
        snd_seq_event_type_t type;
        int velocity;
        std::optional<Note> expected;
    };
    const Case cases[] = {
        {SND_SEQ_EVENT_NOTEON, 100, Note{9, 60, 100, true}},
        // Keyboards end a note with a note on of velocity 0 as often as with a note off.
        {SND_SEQ_EVENT_NOTEON, 0, Note{9, 60, 0, false}},
        {SND_SEQ_EVENT_NOTEOFF, 64, Note{9, 60, 0, false}},
        {SND_SEQ_EVENT_KEYPRESS, 100, std::nullopt},
        {SND_SEQ_EVENT_CONTROLLER, 100, std::nullopt},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(AlsaSequencer::ToNote(NoteEvent(test.type, 9, 60, test.velocity)), test.expected)
            << static_cast<int>(test.type) << " " << test.velocity;
    }
}

// Runs only where the next test is skipped, and the other way round.
TEST(MidiInputSequencer, WithoutASequencerThereIsNoInputAndNoError)
{
    if (SequencerKeyboard::HasSequencer())
    {
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    }
    EXPECT_EQ(MidiInput::Open("Velmora", "Keyboard"), nullptr);
}

TEST(MidiInputSequencer, AConnectedKeyboardsNotesArriveAndStopOnDisconnecting)
{
    if (!SequencerKeyboard::HasSequencer())
    {
        GTEST_SKIP() << "no ALSA sequencer (/dev/snd/seq) on this machine";
    }
    const std::unique_ptr<MidiInput> input = MidiInput::Open("Velmora test", "Keyboard");
    ASSERT_NE(input, nullptr);
    SequencerKeyboard keyboard;
    const std::vector<MidiInput::Source> sources = input->GetSources();
    EXPECT_NE(std::find(sources.begin(), sources.end(), SourceOf(keyboard)), sources.end());
    EXPECT_FALSE(input->IsConnected(SourceOf(keyboard)));

    input->Connect(SourceOf(keyboard));
    // A repeated connect must not add a second subscription, or the first note would arrive twice
    // and the comparison below would fail.
    input->Connect(SourceOf(keyboard));
    EXPECT_TRUE(input->IsConnected(SourceOf(keyboard)));
    ASSERT_TRUE(keyboard.Send(SND_SEQ_EVENT_NOTEON, 60, 90));
    ASSERT_TRUE(keyboard.Send(SND_SEQ_EVENT_CONTROLLER, 7, 100));
    ASSERT_TRUE(keyboard.Send(SND_SEQ_EVENT_NOTEON, 64, 0));
    // Three events were sent but two notes are expected: the controller event between them gives
    // none, and the note on of velocity 0 arrives as a key going up.
    EXPECT_EQ(ReadNotes(*input, 2), (std::vector<Note>{{0, 60, 90, true}, {0, 64, 0, false}}));

    input->Disconnect(SourceOf(keyboard));
    input->Disconnect(SourceOf(keyboard));
    EXPECT_FALSE(input->IsConnected(SourceOf(keyboard)));
    ASSERT_TRUE(keyboard.Send(SND_SEQ_EVENT_NOTEON, 62, 90));
    // Nothing is expected, so this waits through all the rounds.
    EXPECT_TRUE(ReadNotes(*input, 1).empty());
    // Another program may still send to the input's own address.
    ASSERT_TRUE(keyboard.Send(SND_SEQ_EVENT_NOTEOFF, 62, 0, input->GetClientId(), input->GetPortId()));
    // Also shows that the input was still able to receive when the read before came back empty,
    // and that key 62 going down was dropped and not merely late.
    EXPECT_EQ(ReadNotes(*input, 1), (std::vector<Note>{{0, 62, 0, false}}));
}

} // namespace Orbilex::Multimedia::Testing
