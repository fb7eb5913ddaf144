#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "Orbilex/Core/tstring.h"

namespace Orbilex::Core
{

// An advisory lock on a folder itself (the folder is opened read-only and locked with flock), so that
// no lock file lands in it: programs that only read share the lock, one that writes holds it alone.
// The lock lasts until Unlock or the object's end, and also ends with the process.
class FolderLock
{
public:
    enum class Mode
    {
        Shared,
        Exclusive,
    };

    // Another process's hold on a folder, as far as the system tells it.
    struct Holder
    {
        int processId = 0;
        // The program's name; empty when it cannot be read.
        std::string program;
    };

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Takes the lock without waiting, or changes the mode of the one held on the same folder; false when
    // another holder stands in the way. Raises when the folder cannot be opened.
    bool TryLock(const tstring& folder, Mode mode);
    // TryLock again and again until it succeeds or the wait is over; onFirstWait runs once, when the first
    // try finds the folder held, so that a caller can say why it waits.
    bool LockWithin(const tstring& folder, Mode mode, std::chrono::milliseconds wait,
                    const std::function<void()>& onFirstWait = {});
    void Unlock() noexcept;
    bool IsLocked() const { return handle >= 0; }
    Mode GetMode() const { return mode; }

    // A process that holds a lock on the folder, from the system's list of locks; none when the list
    // cannot be read or names no process (one in another namespace, say).
    static std::optional<Holder> FindHolder(const tstring& folder);
    // The holder as a message names it: "velmora (process 1234)", or "another program" when unknown.
    static std::wstring DescribeHolder(const tstring& folder);

private:
    int handle = -1;
    Mode mode = Mode::Shared;
};

} // namespace Orbilex::Core
