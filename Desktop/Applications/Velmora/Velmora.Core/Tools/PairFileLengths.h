#pragma once

#include <cstdint>
#include <vector>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::Tools
{

// Whether the two files of a pair are as long as the format wants: "META.IMG" as long as its header's
// counts need, "SAMPLE.IMG" exactly 16,777,216 bytes. Loading takes a file of any other length without a
// word (the header fields and records it lacks read as new ones, the data it lacks as silence, bytes beyond
// are left out), so only this tells the user what the load filled in or dropped.
class PairFileLengths
{
public:
    // Looks at the files in the folder against the header loaded from it; a file that cannot be
    // examined counts as none.
    PairFileLengths(const stdext::tstring& folder, const DataModels::SampleImage::MetaImageHeader& header);

    // One sentence per part of a file that was filled in or dropped; empty when both files are whole.
    const std::vector<stdext::tstring>& GetProblems() const { return problems; }

private:
    void AddMetaImageProblems(std::uintmax_t length, std::uintmax_t needed);

    std::vector<stdext::tstring> problems;
};

} // namespace Velmora::Core::Tools
