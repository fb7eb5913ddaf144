/*
 * Records the identities of a folder's two files, and later takes them afresh to compare.
 */
#include "DataModels/PairOnDisk.h"

#include "DataModels/PairPaths.h"

namespace Velmora::Core::DataModels
{

PairOnDisk PairOnDisk::In(const stdext::tstring& folder)
{
    const PairPaths paths(folder);
    PairOnDisk pair;
    pair.folder = paths.GetFolder();
    pair.metaImage = Orbilex::Core::FileIdentity::Of(paths.GetMetaImage().target);
    pair.sampleImage = Orbilex::Core::FileIdentity::Of(paths.GetSampleImage().target);
    return pair;
}

bool PairOnDisk::HasChanged() const
{
    // The stored folder already ends in a separator, so only the file identities can differ.
    return IsRecorded() && In(folder) != *this;
}

} // namespace Velmora::Core::DataModels
