/*
 * Compares the sizes on disk of a pair's two files with the sizes expected, and words a sentence
 * for each mismatch. The index file's expected size follows from the counts in the header passed
 * in, the sample file's is fixed. All the work is done in the constructor, which examines file
 * sizes without opening the contents, so the result describes the folder at that moment.
 */
#include "Tools/PairFileLengths.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Core::Tools
{
namespace
{

using DataModels::SampleImage;

std::optional<std::uintmax_t> FileLength(const stdext::tstring& folder, std::wstring_view name)
{
    const std::filesystem::path path = std::filesystem::u8path(stdext::to_utf8(folder)) /
                                       std::filesystem::u8path(stdext::to_utf8(stdext::tstring(name)));
    // The overload with an error code does not throw for a missing or unreadable file; the error
    // becomes an empty result, and the file is passed over.
    std::error_code error;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    return error ? std::nullopt : std::optional(length);
}

std::uintmax_t MetaImageLength(const SampleImage::MetaImageHeader& header)
{
    // The counts are widened before multiplying, so that large ones cannot overflow a narrower
    // type. The sum relies on the types being as large in memory as their records are in the file.
    return sizeof(SampleImage::MetaImageHeader) +
           std::uintmax_t{header.GetMultisampleCount()} * sizeof(SampleImage::Multisample) +
           std::uintmax_t{header.GetIndexCount()} * sizeof(SampleImage::Index) +
           std::uintmax_t{header.GetSampleCount()} * sizeof(SampleImage::Sample);
}

// Expects a length that differs from the right one, since an exact length would be worded as
// having bytes beyond.
stdext::tstring SampleImageProblem(std::uintmax_t length)
{
    const stdext::tstring holds = L"\"SAMPLE.IMG\" holds " + std::to_wstring(length) + L" bytes instead of " +
                                  std::to_wstring(SampleImage::SampleDataSize);
    return length < SampleImage::SampleDataSize ? holds + L"; the sample data it lacks reads as silence."
                                                : holds + L"; the bytes beyond were not read.";
}

} // namespace

PairFileLengths::PairFileLengths(const stdext::tstring& folder,
                                 const DataModels::SampleImage::MetaImageHeader& header)
{
    if (const auto meta = FileLength(folder, SampleImage::MetaImageFileName))
    {
        AddMetaImageProblems(*meta, MetaImageLength(header));
    }
    if (const auto sample = FileLength(folder, SampleImage::SampleImageFileName);
        sample && *sample != SampleImage::SampleDataSize)
    {
        problems.push_back(SampleImageProblem(*sample));
    }
}

void PairFileLengths::AddMetaImageProblems(std::uintmax_t length, std::uintmax_t needed)
{
    const stdext::tstring holds = L"\"META.IMG\" holds " + std::to_wstring(length) + L" bytes";
    constexpr std::uintmax_t headerLength = sizeof(SampleImage::MetaImageHeader);
    // A file shorter than the header can get two sentences: this one, and the one about records
    // below when the header's counts ask for any.
    if (length < headerLength)
    {
        problems.push_back(holds + L", less than its " + std::to_wstring(headerLength) +
                           L"-byte header; the header fields it lacks were read as those of a new pair.");
    }
    const stdext::tstring counts = L", but its header's counts need " + std::to_wstring(needed);
    // The second test asks whether the counts call for records at all. With every count 0 the need
    // equals the header, and a short file lacks header fields only.
    if (length < needed && needed > headerLength)
    {
        problems.push_back(holds + counts + L"; the records it lacks were read as new records.");
    }
    else if (length > needed)
    {
        problems.push_back(holds + counts + L"; the bytes beyond were not read.");
    }
}

} // namespace Velmora::Core::Tools
