#pragma once

#include <alsa/asoundlib.h>

#include <optional>
#include <string>
#include <vector>

#include "Orbilex/Multimedia/MidiInput.h"

namespace Orbilex::Multimedia::Backends
{

// Owns one non-blocking sequencer client with one port that others write to (MidiInput's backend).
class AlsaSequencer
{
public:
    // Takes the open handle; makes the port, raising when the sequencer refuses it.
    AlsaSequencer(snd_seq_t* handle, const std::string& clientName, const std::string& portName);
    AlsaSequencer(const AlsaSequencer&) = delete;
    AlsaSequencer& operator=(const AlsaSequencer&) = delete;
    ~AlsaSequencer();

    // Opens the machine's sequencer for input and output; null where it has none or refuses.
    static snd_seq_t* OpenHandle();

    int GetClientId() const { return clientId; }
    int GetPortId() const { return portId; }
    std::vector<MidiInput::Source> GetSources() const;
    bool IsConnected(const MidiInput::Source& source) const;
    void Connect(const MidiInput::Source& source);
    void Disconnect(const MidiInput::Source& source);
    std::vector<int> GetPollDescriptors() const;
    std::vector<MidiInput::Note> Read();

    // The note an event carries; none for any other event.
    static std::optional<MidiInput::Note> ToNote(const snd_seq_event_t& event);

private:
    snd_seq_t* handle;
    int clientId = -1;
    int portId = -1;
};

} // namespace Orbilex::Multimedia::Backends
