#pragma once

#include <optional>

#include "Orbilex/Core/FileIdentity.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::DataModels
{

// The two files of a pair as they stood when an image read or wrote them, so that a program that keeps
// the pair open can tell whether another one has written over it since.
class PairOnDisk
{
public:
    // Nothing recorded: the image came from no folder.
    PairOnDisk() = default;

    // The files in the folder as they stand now.
    static PairOnDisk In(const stdext::tstring& folder);

    bool IsRecorded() const { return !folder.empty(); }
    const stdext::tstring& GetFolder() const { return folder; }
    const std::optional<Orbilex::Core::FileIdentity>& GetMetaImage() const { return metaImage; }
    const std::optional<Orbilex::Core::FileIdentity>& GetSampleImage() const { return sampleImage; }

    // Either file is another one now, or was written, cut, removed or created since it was recorded;
    // false when nothing is recorded.
    bool HasChanged() const;

    friend bool operator==(const PairOnDisk&, const PairOnDisk&) = default;

private:
    stdext::tstring folder;
    std::optional<Orbilex::Core::FileIdentity> metaImage;
    std::optional<Orbilex::Core::FileIdentity> sampleImage;
};

} // namespace Velmora::Core::DataModels
