/*
 * Receives notes as a client of the ALSA sequencer, with one port that others can write to.
 * OpenHandle supplies a handle or null, and the constructor takes ownership of the handle it is
 * given. GetSources lists the ports that can be read, and Connect and Disconnect change their
 * subscriptions to the own port. GetPollDescriptors gives what to wait on, after which Read drains
 * the waiting events and ToNote filters them.
 */
#include "Backends/Alsa/AlsaSequencer.h"

#include <cerrno>

#include "Backends/Alsa/AlsaPcm.h"
#include "Orbilex/Core/SystemError.h"

namespace Orbilex::Multimedia::Backends
{
namespace
{

// Results that are not negative pass, so the constructor can check client and port ids with it as
// well as plain status codes.
void ThrowIfFailed(int result)
{
    if (result < 0)
    {
        Core::SystemError::ThrowIfError(Core::SystemError::ToWin32(-result));
    }
}

// Which ports of another client a keyboard's notes can come from.
constexpr unsigned int ReadableCapabilities = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;

} // namespace

AlsaSequencer::AlsaSequencer(snd_seq_t* handle, const std::string& clientName, const std::string& portName)
    : handle(handle)
{
    // The destructor does not run for an object whose constructor throws, so the handle has to be
    // closed here.
    try
    {
        ThrowIfFailed(snd_seq_set_client_name(handle, clientName.c_str()));
        clientId = snd_seq_client_id(handle);
        ThrowIfFailed(clientId);
        // Both capabilities are needed: one lets other clients write events to the port, the other
        // lets them be subscribed to it.
        portId = snd_seq_create_simple_port(handle, portName.c_str(),
                                            SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        ThrowIfFailed(portId);
    }
    catch (...)
    {
        snd_seq_close(handle);
        throw;
    }
}

AlsaSequencer::~AlsaSequencer()
{
    snd_seq_close(handle);
}

snd_seq_t* AlsaSequencer::OpenHandle()
{
    // A machine without a sequencer is told by a missing device, which libasound would print.
    AlsaPcm::SilenceLibraryMessages();
    snd_seq_t* opened = nullptr;
    // Opened without blocking, which is what lets Read stop once no event is waiting.
    if (snd_seq_open(&opened, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
    {
        return nullptr;
    }
    return opened;
}

std::vector<MidiInput::Source> AlsaSequencer::GetSources() const
{
    std::vector<MidiInput::Source> sources;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    // These structures live on the stack until the method returns, so they are allocated once
    // outside the loops and reused.
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // Each query looks for the next id above the current one, so -1 begins with the first client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(handle, client) >= 0)
    {
        const int id = snd_seq_client_info_get_client(client);
        // Skips the sequencer's own system client and this client, which would otherwise be
        // offered as a source for itself.
        if (id == SND_SEQ_CLIENT_SYSTEM || id == clientId)
        {
            continue;
        }
        snd_seq_port_info_set_client(port, id);
        // Set back for each client, or the search would go on from the last port of the previous
        // one.
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(handle, port) >= 0)
        {
            // Both bits must be present; a port that can be read but not subscribed to is left
            // out.
            if ((snd_seq_port_info_get_capability(port) & ReadableCapabilities) != ReadableCapabilities)
            {
                continue;
            }
            sources.push_back({id, snd_seq_port_info_get_port(port),
                               std::string(snd_seq_client_info_get_name(client)) + ": " +
                                   snd_seq_port_info_get_name(port)});
        }
    }
    return sources;
}

// The query succeeds only for an existing subscription. Any other failure, such as a source that
// has gone, also reads as not connected.
bool AlsaSequencer::IsConnected(const MidiInput::Source& source) const
{
    snd_seq_port_subscribe_t* subscription = nullptr;
    snd_seq_port_subscribe_alloca(&subscription);
    const snd_seq_addr_t sender{static_cast<unsigned char>(source.client),
                                static_cast<unsigned char>(source.port)};
    const snd_seq_addr_t destination{static_cast<unsigned char>(clientId),
                                     static_cast<unsigned char>(portId)};
    snd_seq_port_subscribe_set_sender(subscription, &sender);
    snd_seq_port_subscribe_set_dest(subscription, &destination);
    return snd_seq_get_port_subscription(handle, subscription) >= 0;
}

// A second identical subscription would be refused with an error, so connecting twice does nothing
// the second time. Disconnect makes the same check the other way round.
void AlsaSequencer::Connect(const MidiInput::Source& source)
{
    if (!IsConnected(source))
    {
        ThrowIfFailed(snd_seq_connect_from(handle, portId, source.client, source.port));
    }
}

void AlsaSequencer::Disconnect(const MidiInput::Source& source)
{
    if (IsConnected(source))
    {
        ThrowIfFailed(snd_seq_disconnect_from(handle, portId, source.client, source.port));
    }
}

// Only the first filled entries are valid, which may be fewer than were counted. The event masks
// are not passed on, so the caller has to wait for input itself.
std::vector<int> AlsaSequencer::GetPollDescriptors() const
{
    std::vector<pollfd> descriptors(static_cast<std::size_t>(snd_seq_poll_descriptors_count(handle, POLLIN)));
    const int filled = snd_seq_poll_descriptors(handle, descriptors.data(),
                                                static_cast<unsigned int>(descriptors.size()), POLLIN);
    std::vector<int> result;
    for (int k = 0; k < filled; ++k)
    {
        result.push_back(descriptors[static_cast<std::size_t>(k)].fd);
    }
    return result;
}

std::vector<MidiInput::Note> AlsaSequencer::Read()
{
    std::vector<MidiInput::Note> notes;
    snd_seq_event_t* event = nullptr;
    // -EAGAIN once nothing waits; -ENOSPC when the input overran, after which reading goes on.
    for (int result = snd_seq_event_input(handle, &event); result >= 0 || result == -ENOSPC;
         result = snd_seq_event_input(handle, &event))
    {
        // After an overrun there is no new event to convert. A delivered one belongs to libasound,
        // so its note is copied out before the next read.
        if (result >= 0 && event != nullptr)
        {
            if (const std::optional<MidiInput::Note> note = ToNote(*event))
            {
                notes.push_back(*note);
            }
        }
    }
    return notes;
}

std::optional<MidiInput::Note> AlsaSequencer::ToNote(const snd_seq_event_t& event)
{
    if (event.type != SND_SEQ_EVENT_NOTEON && event.type != SND_SEQ_EVENT_NOTEOFF)
    {
        return std::nullopt;
    }
    const snd_seq_ev_note_t& note = event.data.note;
    // In MIDI a note-on with velocity 0 means that the key was released: note 60 with velocity 0
    // comes out as not down. A note-off is reported with velocity 0, whatever release velocity it
    // carried.
    const bool isDown = event.type == SND_SEQ_EVENT_NOTEON && note.velocity > 0;
    return MidiInput::Note{note.channel, note.note, isDown ? note.velocity : 0, isDown};
}

} // namespace Orbilex::Multimedia::Backends
