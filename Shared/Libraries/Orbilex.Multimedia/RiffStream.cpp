#include "Orbilex/Multimedia/RiffStream.h"

#include "Orbilex/Multimedia/RiffStream.RiffChunk.h"

namespace Orbilex::Multimedia
{

RiffStream::RiffStream(std::uint32_t formType) : formType(formType) {}

RiffStream::~RiffStream() = default;

bool RiffStream::IsValid() const
{
    return root != nullptr;
}

void RiffStream::Attach(Core::Stream& stream)
{
    Detach();
    root = std::make_unique<RiffChunk>(stream, formType);
}

void RiffStream::Detach()
{
    if (root != nullptr)
    {
        // Released even when completing fails, so a failed Detach still leaves the stream free.
        const std::unique_ptr<RiffChunk> released = std::move(root);
        released->Complete();
    }
}

void RiffStream::Abandon() noexcept
{
    root.reset();
}

} // namespace Orbilex::Multimedia
