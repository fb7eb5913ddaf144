#pragma once

#include <cstddef>
#include <cstdint>

#include "Orbilex/Core/IUnknown.h"

namespace Orbilex::Multimedia
{

// Lends the space of the next frames to write. Used by the render thread only.
class IAudioRenderClient : public Core::IUnknown
{
public:
    static constexpr Core::IID InterfaceId{
        0xF294ACFC, 0x3146, 0x4483, {0xA7, 0xBF, 0xAD, 0xDC, 0xA7, 0xC2, 0x60, 0xE2}};

    // Space for frameCount frames in the stream's format, valid until ReleaseBuffer; more frames
    // than are free give AUDCLNT_E_BUFFER_TOO_LARGE, a second borrow AUDCLNT_E_OUT_OF_ORDER.
    virtual Core::HRESULT GetBuffer(std::uint32_t frameCount, std::byte** data) = 0;
    // Queues the first frameCount frames of the borrowed space (flags 0).
    virtual Core::HRESULT ReleaseBuffer(std::uint32_t frameCount, std::uint32_t flags) = 0;

protected:
    ~IAudioRenderClient() = default;
};

} // namespace Orbilex::Multimedia
