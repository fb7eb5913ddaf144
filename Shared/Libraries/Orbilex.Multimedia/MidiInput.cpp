/*
 * Gives callers a MIDI input by forwarding every call to the ALSA sequencer object it owns. Open
 * first obtains a sequencer handle and builds the object around it, so an instance made that way
 * has a sequencer to forward to.
 */
#include "Orbilex/Multimedia/MidiInput.h"

#include "Backends/Alsa/AlsaSequencer.h"

namespace Orbilex::Multimedia
{

std::unique_ptr<MidiInput> MidiInput::Open(const std::string& clientName, const std::string& portName)
{
    snd_seq_t* const handle = Backends::AlsaSequencer::OpenHandle();
    // Without a handle the caller gets a null pointer, not an exception, and must test for it
    // before use.
    if (handle == nullptr)
    {
        return nullptr;
    }
    return std::unique_ptr<MidiInput>(
        new MidiInput(std::make_unique<Backends::AlsaSequencer>(handle, clientName, portName)));
}

MidiInput::MidiInput(std::unique_ptr<Backends::AlsaSequencer> sequencer) : sequencer(std::move(sequencer)) {}

// Defaulted here because unique_ptr needs the complete AlsaSequencer type to delete it.
MidiInput::~MidiInput() = default;

int MidiInput::GetClientId() const
{
    return sequencer->GetClientId();
}

int MidiInput::GetPortId() const
{
    return sequencer->GetPortId();
}

std::vector<MidiInput::Source> MidiInput::GetSources() const
{
    return sequencer->GetSources();
}

bool MidiInput::IsConnected(const Source& source) const
{
    return sequencer->IsConnected(source);
}

void MidiInput::Connect(const Source& source)
{
    sequencer->Connect(source);
}

void MidiInput::Disconnect(const Source& source)
{
    sequencer->Disconnect(source);
}

std::vector<int> MidiInput::GetPollDescriptors() const
{
    return sequencer->GetPollDescriptors();
}

std::vector<MidiInput::Note> MidiInput::Read()
{
    return sequencer->Read();
}

} // namespace Orbilex::Multimedia
