#pragma once

#include "Orbilex/Core/tstring.h"

namespace Orbilex::Core
{

// The few folder and file operations the safe save needs. Paths take "/" or a backslash as separators.
// Failures raise ComException with the Win32 form of the operating system's error.
class FileSystem
{
public:
    FileSystem() = delete;

    // False also when the path cannot be examined (missing, or no access on the way).
    static bool IsRegularFile(const tstring& path);
    static bool IsDirectory(const tstring& path);
    // True when nothing exists at the path (no file, folder or link); raises when the path cannot
    // be examined (no access, a file on the way), so that the cause reaches the user.
    static bool IsAbsent(const tstring& path);
    // Makes newPath a second name of the existing file; false where the filesystem has no links
    // (or the two paths lie in different filesystems), raises on any other failure.
    static bool TryCreateHardLink(const tstring& existingPath, const tstring& newPath);
    // Replaces newPath atomically when it exists.
    static void Rename(const tstring& oldPath, const tstring& newPath);
    // Removes a file; an absent one is no error.
    static void RemoveFile(const tstring& path);
    // Flushes a folder's entries, so that renames inside it survive a crash; a filesystem that
    // cannot flush folders is no error.
    static void FlushDirectory(const tstring& path);
};

} // namespace Orbilex::Core
