/*
 * Runs one thread that sleeps in poll on the PCM's descriptors plus an eventfd, and turns each
 * writable or error state into one wake of the render step. Start fills the descriptor list and
 * hands it to the thread. Two signals steer the loop afterwards: the eventfd ends it, and the
 * rendered event lets it go back to polling.
 */
#include "Backends/Alsa/AlsaWakePump.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "Backends/Alsa/AlsaPcm.h"
#include "Orbilex/Core/SystemError.h"

namespace Orbilex::Multimedia::Backends
{

AlsaWakePump::~AlsaWakePump()
{
    Stop();
}

Core::HRESULT AlsaWakePump::Start(snd_pcm_t* pcm, Core::Event::Handle wake, std::uint32_t stepTimeout)
{
    const int count = snd_pcm_poll_descriptors_count(pcm);
    if (count <= 0)
    {
        return AlsaPcm::ResultOf(count == 0 ? -EINVAL : count);
    }
    // One slot more than the PCM needs: the stop descriptor goes last, so the PCM's own
    // descriptors stay a prefix that can be handed back to ALSA.
    std::vector<pollfd> descriptors(static_cast<std::size_t>(count) + 1);
    const int filled = snd_pcm_poll_descriptors(pcm, descriptors.data(), static_cast<unsigned int>(count));
    if (filled != count)
    {
        return AlsaPcm::ResultOf(filled < 0 ? filled : -EINVAL);
    }
    stopDescriptor = ::eventfd(0, EFD_CLOEXEC);
    if (stopDescriptor < 0)
    {
        return Core::HRESULT_FROM_WIN32(Core::SystemError::ToWin32(errno));
    }
    descriptors.back() = {stopDescriptor, POLLIN, 0};
    rendered.Reset();
    thread = std::thread(&AlsaWakePump::Run, this, pcm, wake, std::move(descriptors), stepTimeout);
    return Core::S_OK;
}

void AlsaWakePump::Stop()
{
    if (!thread.joinable())
    {
        return;
    }
    const std::uint64_t one = 1;
    // An eventfd takes writes of eight bytes; the non-zero counter makes it readable, and it stays
    // so, since nobody reads it.
    [[maybe_unused]] const ssize_t written = ::write(stopDescriptor, &one, sizeof one);
    // The thread may be waiting for a render step instead of polling; this lets it reach the poll
    // that sees the stop descriptor.
    rendered.Set();
    thread.join();
    ::close(stopDescriptor);
    stopDescriptor = -1;
}

void AlsaWakePump::NotifyRendered()
{
    rendered.Set();
}

void AlsaWakePump::Run(snd_pcm_t* pcm, Core::Event::Handle wake, std::vector<pollfd> descriptors,
                       std::uint32_t stepTimeout)
{
    const auto pcmCount = static_cast<unsigned int>(descriptors.size() - 1);
    while (true)
    {
        if (::poll(descriptors.data(), descriptors.size(), -1) < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return;
        }
        // Checked before the PCM, so that a stop wins over a period that is free at the same time.
        if (descriptors.back().revents != 0)
        {
            return;
        }
        unsigned short events = 0;
        snd_pcm_poll_descriptors_revents(pcm, descriptors.data(), pcmCount, &events);
        // An error state (an underrun, a suspend) wakes the render step too, which recovers it.
        if ((events & (POLLOUT | POLLERR)) != 0)
        {
            wake->Set();
            rendered.Wait(stepTimeout);
        }
    }
}

} // namespace Orbilex::Multimedia::Backends
