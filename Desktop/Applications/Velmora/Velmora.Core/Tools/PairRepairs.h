#pragma once

#include <vector>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::Tools
{

// What a load filled in or dropped to read the pair in a folder, kept with that folder: a save over the
// pair would make the repairs its only copy, so it waits for the user's word. None by default.
class PairRepairs
{
public:
    PairRepairs() = default;
    // Measures the files in the folder against the header loaded from them.
    PairRepairs(const stdext::tstring& folder, const DataModels::SampleImage::MetaImageHeader& header);

    bool IsEmpty() const { return repairs.empty(); }
    // One sentence per repair.
    const std::vector<stdext::tstring>& GetRepairs() const { return repairs; }
    const stdext::tstring& GetFolder() const { return folder; }
    // Whether a save into the folder would write over the repaired pair.
    bool IsOver(const stdext::tstring& saveFolder) const;

private:
    stdext::tstring folder;
    std::vector<stdext::tstring> repairs;
};

} // namespace Velmora::Core::Tools
