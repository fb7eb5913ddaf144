#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace Velmora::Core::History
{

// The SHA-256 digest of a file's content, as 64 lowercase hexadecimal digits: the name under which the
// history stores that content, so that content saved twice is stored once. A cryptographic digest, so that
// two different contents never share a name in practice.
class ContentDigest
{
public:
    ContentDigest() = delete;

    static std::string Of(std::span<const std::uint8_t> bytes);
    static std::string OfFile(const std::filesystem::path& path);
    // Copies the file and returns the digest of what was copied, reading the source once.
    static std::string CopyFile(const std::filesystem::path& source, const std::filesystem::path& target);
};

} // namespace Velmora::Core::History
