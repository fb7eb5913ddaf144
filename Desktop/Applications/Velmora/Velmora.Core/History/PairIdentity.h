#pragma once

#include <filesystem>
#include <string>

namespace Velmora::Core::History
{

// What recognises a pair wherever its card is mounted: the identity of the filesystem that holds the
// folder (its UUID where the system lists one, else its statfs identifier, else its device number) and
// the folder's path inside that filesystem's mount point.
class PairIdentity
{
public:
    // The identity from its inputs: a card mounted at /media/a and later at /mnt/sd gives the same
    // identity for /media/a/card and /mnt/sd/card.
    PairIdentity(std::string filesystem, const std::filesystem::path& mountPoint,
                 const std::filesystem::path& folder);

    // Looks the inputs up for a folder on this system; a folder that does not exist yet is taken as
    // part of the nearest folder above it that does.
    static PairIdentity Of(const std::filesystem::path& folder);

    const std::string& GetFilesystem() const { return filesystem; }
    const std::string& GetPathInside() const { return pathInside; }
    // The two together, as one text.
    std::string GetKey() const { return filesystem + ":/" + pathInside; }

private:
    std::string filesystem;
    std::string pathInside;
};

} // namespace Velmora::Core::History
