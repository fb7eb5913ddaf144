#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "Orbilex/Core/CriticalSection.h"
#include "Orbilex/Multimedia/AudioOutput.h"

namespace Orbilex::Multimedia::Testing
{

// A DataRequired handler that fills each buffer with a counting byte pattern, or with silence once
// a given number of bytes has been written, and keeps what it was asked for and what it wrote. It
// may be told to throw on one call. Safe to read from the test's thread while the render thread
// calls it.
class RenderRecorder
{
public:
    AudioOutput::Device::DataRequiredHandler Handler() { return {this, &RenderRecorder::OnDataRequired}; }

    void OnDataRequired(AudioOutput::Device* sender, const AudioOutput::DataRequiredEventArgs& e)
    {
        const Core::CriticalSection::AutoLock guard(lock);
        frameCounts.push_back(e.frameCount);
        if (throwingCall && *throwingCall == frameCounts.size() - 1)
        {
            throw std::runtime_error("a handler that fails");
        }
        const Audio::AudioSampleType sampleType = sender->GetSampleType();
        const std::size_t byteCount = e.frameCount * Audio::GetAudioSampleChannelCount(sampleType) *
                                      Audio::GetAudioSampleBitCount(sampleType) / 8;
        auto* const buffer = static_cast<std::byte*>(e.buffer);
        for (std::size_t index = 0; index < byteCount; ++index)
        {
            buffer[index] =
                writtenBytes.size() < patternLimit ? PatternByte(writtenBytes.size()) : std::byte{0};
            writtenBytes.push_back(buffer[index]);
        }
    }

    // The byte that the handler writes at a position of the whole rendered stream.
    static std::byte PatternByte(std::size_t position)
    {
        return static_cast<std::byte>((position * 7 + 3) % 251);
    }

    void LimitPattern(std::size_t byteCount)
    {
        const Core::CriticalSection::AutoLock guard(lock);
        patternLimit = byteCount;
    }

    // Calls are counted from 0.
    void ThrowOnCall(std::size_t call)
    {
        const Core::CriticalSection::AutoLock guard(lock);
        throwingCall = call;
    }

    std::vector<std::uint64_t> GetFrameCounts() const
    {
        const Core::CriticalSection::AutoLock guard(lock);
        return frameCounts;
    }

    std::vector<std::byte> GetWrittenBytes() const
    {
        const Core::CriticalSection::AutoLock guard(lock);
        return writtenBytes;
    }

private:
    mutable Core::CriticalSection lock;
    std::vector<std::uint64_t> frameCounts;
    std::vector<std::byte> writtenBytes;
    std::optional<std::size_t> throwingCall;
    std::size_t patternLimit = SIZE_MAX;
};

} // namespace Orbilex::Multimedia::Testing
