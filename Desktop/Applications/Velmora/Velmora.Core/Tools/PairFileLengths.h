#pragma once

#include <vector>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::Tools
{

// Whether the two files of a pair are as long as the format wants: "META.IMG" as long as its header's
// counts need, "SAMPLE.IMG" exactly 16,777,216 bytes. Loading takes a short file without a word (the
// records it lacks read as new records, the data it lacks as silence), so only this tells the user.
class PairFileLengths
{
public:
    // Looks at the files in the folder against the header loaded from it; a file that cannot be
    // examined counts as none.
    PairFileLengths(const stdext::tstring& folder, const DataModels::SampleImage::MetaImageHeader& header);

    // One sentence per file that is not as long as it should be; empty when both are.
    const std::vector<stdext::tstring>& GetProblems() const { return problems; }

private:
    std::vector<stdext::tstring> problems;
};

} // namespace Velmora::Core::Tools
