#pragma once

#include "Orbilex/Core/tstring.h"

namespace Orbilex::Core
{

// The few folder and file operations the safe save needs. Failures raise ComException
// with the Win32 form of the operating system's error.
class FileSystem
{
public:
    FileSystem() = delete;

    static bool IsRegularFile(const tstring& path);
    static bool IsDirectory(const tstring& path);
    // True when nothing exists at the path (no file, folder or link).
    static bool IsAbsent(const tstring& path);
    // Makes newPath a second name of the existing file; false where the filesystem has no links.
    static bool TryCreateHardLink(const tstring& existingPath, const tstring& newPath);
    // Replaces newPath atomically when it exists.
    static void Rename(const tstring& oldPath, const tstring& newPath);
    // Removes a file; an absent one is no error.
    static void RemoveFile(const tstring& path);
    // Flushes a folder's entries, so that renames inside it survive a crash.
    static void FlushDirectory(const tstring& path);
};

} // namespace Orbilex::Core
