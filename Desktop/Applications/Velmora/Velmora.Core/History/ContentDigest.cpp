/*
 * Computes SHA-256 digests as hexadecimal text, from bytes in memory or from a file, with or
 * without copying that file. All three entry points run one Digest object through construction,
 * Add and Finish. The two file functions share OfStream, which hands each buffer first to the
 * digest and then to the output, so the digest describes the very bytes that were written.
 */
#include "History/ContentDigest.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Velmora::Core::History
{
namespace
{

struct FreeDigestContext
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// One digest computed over the pieces given to Add.
class Digest
{
public:
    Digest() : context(EVP_MD_CTX_new())
    {
        if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        {
            throw std::runtime_error("SHA-256 is not available");
        }
    }

    void Add(const void* bytes, std::size_t count) { EVP_DigestUpdate(context.get(), bytes, count); }

    // Ends the computation, so it is called once, after the last Add.
    std::string Finish()
    {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int length = 0;
        EVP_DigestFinal_ex(context.get(), digest.data(), &length);
        static constexpr char Digits[] = "0123456789abcdef";
        std::string text;
        for (unsigned int i = 0; i < length; ++i)
        {
            // The high four bits come first: a byte of 0x4F becomes "4f".
            text += Digits[digest[i] >> 4];
            text += Digits[digest[i] & 0x0F];
        }
        return text;
    }

    // The digest of a file's content, copied on the way when an output is given.
    static std::string OfStream(const std::filesystem::path& path, std::ofstream* output)
    {
        std::ifstream input(path, std::ios::binary);
        if (!input)
        {
            throw std::filesystem::filesystem_error("cannot read", path,
                                                    std::make_error_code(std::errc::io_error));
        }
        Digest digest;
        std::vector<char> buffer(std::size_t{1} << 20);
        while (input)
        {
            input.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read usually ends short and sets the fail bit along with end of file, so
            // the count actually read is what gets used, and the loop then stops.
            const auto count = static_cast<std::size_t>(input.gcount());
            digest.Add(buffer.data(), count);
            if (output)
            {
                output->write(buffer.data(), static_cast<std::streamsize>(count));
            }
        }
        // Only bad() tells a real read error here; fail() is also set by the normal end of the
        // file.
        if (input.bad())
        {
            throw std::filesystem::filesystem_error("cannot read", path,
                                                    std::make_error_code(std::errc::io_error));
        }
        return digest.Finish();
    }

private:
    std::unique_ptr<EVP_MD_CTX, FreeDigestContext> context;
};

} // namespace

std::string ContentDigest::Of(std::span<const std::uint8_t> bytes)
{
    Digest digest;
    digest.Add(bytes.data(), bytes.size());
    return digest.Finish();
}

std::string ContentDigest::OfFile(const std::filesystem::path& path)
{
    return Digest::OfStream(path, nullptr);
}

std::string ContentDigest::CopyFile(const std::filesystem::path& source, const std::filesystem::path& target)
{
    // Opening empties the target at once, so source and target must be different files.
    std::ofstream output(target, std::ios::binary | std::ios::trunc);
    std::string digest = Digest::OfStream(source, &output);
    // Buffered bytes may fail only when written out. The stream keeps its error state, so the one
    // check after the flush covers opening, writing and flushing.
    output.flush();
    if (!output)
    {
        throw std::filesystem::filesystem_error("cannot write", target,
                                                std::make_error_code(std::errc::io_error));
    }
    return digest;
}

} // namespace Velmora::Core::History
