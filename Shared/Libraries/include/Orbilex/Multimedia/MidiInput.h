#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Orbilex::Multimedia
{

namespace Backends
{
class AlsaSequencer;
}

// Notes from MIDI keyboards through the ALSA sequencer: a client of the machine's sequencer with one port
// that keyboards, and other programs, send to. A machine without a sequencer has no MIDI input, which is no
// error: Open then gives none.
//
// Thread: one thread at a time; the owner waits on the poll descriptors and then reads.
class MidiInput
{
public:
    // A port of another client that sends notes and can be connected to this input.
    struct Source
    {
        int client = 0;
        int port = 0;
        // "Client name: port name".
        std::string name;

        bool operator==(const Source&) const = default;
    };

    // A key that went down (velocity 1 to 127) or up; a note on of velocity 0 is a key going up.
    struct Note
    {
        int channel = 0;
        int key = 0;
        int velocity = 0;
        bool isDown = false;

        bool operator==(const Note&) const = default;
    };

    // The client takes the name and its port the port's name; none without a sequencer. Raises when the
    // sequencer is there but refuses the client or the port.
    static std::unique_ptr<MidiInput> Open(const std::string& clientName, const std::string& portName);
    MidiInput(const MidiInput&) = delete;
    MidiInput& operator=(const MidiInput&) = delete;
    ~MidiInput();

    // The address other programs send to.
    int GetClientId() const;
    int GetPortId() const;
    // The ports of other clients that can be read from, in the sequencer's order; the sequencer's own
    // system ports are left out.
    std::vector<Source> GetSources() const;
    bool IsConnected(const Source& source) const;
    // Raises when the sequencer refuses; connecting what is connected, or disconnecting what is not,
    // changes nothing.
    void Connect(const Source& source);
    void Disconnect(const Source& source);
    // Readable when notes wait.
    std::vector<int> GetPollDescriptors() const;
    // Every note that waits, without blocking; other events are dropped.
    std::vector<Note> Read();

private:
    explicit MidiInput(std::unique_ptr<Backends::AlsaSequencer> sequencer);

    std::unique_ptr<Backends::AlsaSequencer> sequencer;
};

} // namespace Orbilex::Multimedia
