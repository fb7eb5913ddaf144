/*
 * Reads and writes whole files in binary mode, so that bytes pass unchanged. The byte and the text
 * functions share one opener and one writer, which turn stream failures into exceptions.
 */
#include "TestSupport/FileBytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Velmora::TestSupport
{
namespace
{

std::ifstream OpenToRead(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        throw std::runtime_error("cannot read " + path.string());
    }
    return file;
}

void WriteAll(const std::filesystem::path& path, const char* data, std::size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(data, static_cast<std::streamsize>(size));
    // Closing flushes what is still buffered, so a failure that shows only then, such as a full
    // disk, is seen by the check below.
    file.close();
    if (!file)
    {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file = OpenToRead(path);
    // Stream-buffer iterators do not skip white space as formatted reading does; an empty file
    // gives no bytes.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    WriteAll(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file = OpenToRead(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteText(const std::filesystem::path& path, std::string_view text)
{
    WriteAll(path, text.data(), text.size());
}

} // namespace Velmora::TestSupport
