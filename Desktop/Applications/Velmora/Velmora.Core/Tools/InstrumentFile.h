#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Orbilex/Core/tstring.h"
#include "Tools/InstrumentDescription.h"
#include "Tools/SoundFontReader.h"

namespace Velmora::Core::Tools
{

// An instrument library on disk, told by its extension: a SoundFont 2 file (".sf2") offers its presets, an
// SFZ file (".sfz") the one instrument it describes.
class InstrumentFile
{
public:
    struct Entry
    {
        // A preset's bank and program; none for an SFZ instrument.
        std::optional<std::pair<int, int>> bankAndProgram;
        stdext::tstring name;
    };

    // Reads the file's structure; another extension, or a file its reader refuses, raises
    // PresentationComException.
    explicit InstrumentFile(const stdext::tstring& path);

    const std::vector<Entry>& GetEntries() const { return entries; }
    InstrumentDescription Describe(std::size_t entry) const;
    // The entry that "BANK:PROGRAM" or a name (in any case) chooses; refused with the entries that match
    // when none or several do.
    std::size_t Find(const stdext::tstring& choice) const;

private:
    std::optional<SoundFontReader> soundFont;
    std::optional<InstrumentDescription> described;
    std::vector<Entry> entries;
};

} // namespace Velmora::Core::Tools
