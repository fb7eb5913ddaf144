#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "Orbilex/Core/FileIdentity.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::DataModels
{

// What a save is about to put in place, written and flushed before it renames anything and removed
// last, so that whoever finds the folder after a crash can tell which files make a pair: the old files
// by identity (the size and modification time survive a remount; device and inode tell a second name
// of the same file), the new ones by size and a hash of their content taken while they were written.
//
// A record whose line says a file was left as it is (written by the saves of "META.IMG" alone of earlier
// versions; they now write none) makes recovery leave that file alone.
//
// The record is a short text file: a first line naming it, one line per file, and a last line "end",
// so that a record cut short by a crash reads as unreadable rather than as another save.
class SaveRecord
{
public:
    struct File
    {
        // None when the folder had no such file before the save.
        std::optional<Orbilex::Core::FileIdentity> old;
        std::int64_t newSize = 0;
        std::uint64_t newHash = 0;

        friend bool operator==(const File&, const File&) = default;
    };

    // "META.IMG" and then "SAMPLE.IMG"; none for a file that the save leaves as it is.
    std::array<std::optional<File>, 2> files;

    // Creates the file and flushes it to the device.
    void Write(const stdext::tstring& path) const;
    // None when the file is not a complete record.
    static std::optional<SaveRecord> Read(const stdext::tstring& path);

    friend bool operator==(const SaveRecord&, const SaveRecord&) = default;
};

} // namespace Velmora::Core::DataModels
