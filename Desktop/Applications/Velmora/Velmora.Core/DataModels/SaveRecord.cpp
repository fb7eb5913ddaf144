/*
 * Turns a save record into a few lines of text and back. Writing builds the whole text before it
 * opens the file, then flushes it; reading takes at most 4096 bytes and answers none unless it
 * finds the first line, one line per file in array order and the last line. LineOf and ParseLine
 * share one field order and number format, so a change to one must be made in the other.
 */
#include "DataModels/SaveRecord.h"

#include <sstream>
#include <string>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

using Orbilex::Core::FileIdentity;
using Orbilex::Core::FileStream;
using Orbilex::Core::Stream;

constexpr std::string_view FirstLine = "velmora save record 1";
constexpr std::string_view LastLine = "end";
// A record is a few hundred bytes; anything longer is not one.
constexpr std::uint64_t MaxRecordSize = 4096;

std::string FileName(std::size_t position)
{
    return stdext::to_utf8(
        stdext::tstring(position == 0 ? SampleImage::MetaImageFileName : SampleImage::SampleImageFileName));
}

constexpr std::string_view KeptWord = "kept";

// "file META.IMG old SIZE DEVICE INODE MODIFIED new SIZE HASH", or "none" in place of the old file; "file
// SAMPLE.IMG kept" for a file the save leaves as it is.
std::string LineOf(const std::string& name, const std::optional<SaveRecord::File>& replaced)
{
    std::ostringstream line;
    line << "file " << name;
    if (!replaced)
    {
        line << ' ' << KeptWord << '\n';
        return line.str();
    }
    const SaveRecord::File& file = *replaced;
    if (file.old)
    {
        line << " old " << file.old->size << ' ' << file.old->device << ' ' << file.old->inode << ' '
             << file.old->modified;
    }
    else
    {
        line << " none";
    }
    // The hash goes last because std::hex stays set on the stream and would turn later numbers
    // hexadecimal too; a hash of 255 is written as ff.
    line << " new " << file.newSize << ' ' << std::hex << file.newHash << '\n';
    return line.str();
}

// The file's line: none when it is not one, else the replacement, none for a kept file.
std::optional<std::optional<SaveRecord::File>> ParseLine(const std::string& line, const std::string& name)
{
    std::istringstream fields(line);
    std::string word, fileName, oldWord;
    SaveRecord::File file;
    // The name must match the file's position, so a record with its two file lines swapped is
    // refused.
    if (!(fields >> word >> fileName >> oldWord) || word != "file" || fileName != name)
    {
        return std::nullopt;
    }
    if (oldWord == KeptWord)
    {
        std::string rest;
        return fields >> rest ? std::nullopt : std::optional(std::optional<SaveRecord::File>());
    }
    if (oldWord == "old")
    {
        FileIdentity old;
        if (!(fields >> old.size >> old.device >> old.inode >> old.modified))
        {
            return std::nullopt;
        }
        file.old = old;
    }
    else if (oldWord != "none")
    {
        return std::nullopt;
    }
    std::string rest;
    // The last read has to fail: a word after the hash means that LineOf did not write this line.
    if (!(fields >> word >> file.newSize >> std::hex >> file.newHash) || word != "new" || fields >> rest)
    {
        return std::nullopt;
    }
    return std::optional(std::optional(file));
}

} // namespace

// At least one entry must hold a file, since Read refuses a record whose entries are both none.
void SaveRecord::Write(const stdext::tstring& path) const
{
    std::string text = std::string(FirstLine) + '\n';
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        text += LineOf(FileName(i), files[i]);
    }
    text += std::string(LastLine) + '\n';
    FileStream file(path, Stream::Mode::Write);
    file.Write(text.size(), text.data());
    file.Flush();
    file.Close();
}

std::optional<SaveRecord> SaveRecord::Read(const stdext::tstring& path)
{
    std::string text(MaxRecordSize, '\0');
    {
        FileStream file(path, Stream::Mode::Read);
        // Shrinks the text to the bytes read; a leftover tail of zeros would make the check of the
        // ending refuse every shorter record.
        text.resize(file.Read(text.size(), text.data()));
    }
    // The line break after the last line is written last.
    if (!text.ends_with("\n" + std::string(LastLine) + "\n"))
    {
        return std::nullopt;
    }
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != FirstLine)
    {
        return std::nullopt;
    }
    SaveRecord record;
    for (std::size_t i = 0; i < record.files.size(); ++i)
    {
        const auto file = std::getline(lines, line) ? ParseLine(line, FileName(i)) : std::nullopt;
        if (!file)
        {
            return std::nullopt;
        }
        record.files[i] = *file;
    }
    if (!record.files[0] && !record.files[1])
    {
        return std::nullopt;
    }
    std::string rest;
    // The ending was checked above, but not that it directly follows the file lines; a text
    // closing with two "end" lines passes that check and is refused here.
    if (!std::getline(lines, line) || line != LastLine || std::getline(lines, rest))
    {
        return std::nullopt;
    }
    return record;
}

} // namespace Velmora::Core::DataModels
