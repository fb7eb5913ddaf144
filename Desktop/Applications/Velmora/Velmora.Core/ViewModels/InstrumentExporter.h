#pragma once

#include <filesystem>
#include <vector>

#include "Orbilex/Core/tstring.h"
#include "Orbilex/Multimedia/WaveBitDepth.h"
#include "Tools/InstrumentExport.h"

namespace Velmora::Core::ViewModels
{

class MainWindowViewModel;
class MultisampleViewModel;

// Writes a multisample (with its other side, for NAME-L and NAME-R) for a software sampler, for both shells:
// the file's extension chooses the format, ".sfz" with its WAVE files in a folder beside it or one ".sf2"
// file. Every export renders at the standard rate, so that one export's choices never reach the next.
class InstrumentExporter
{
public:
    // Whether the file's extension is one of the two.
    static bool NamesFormat(const std::filesystem::path& file);
    // Throws a presentation exception when the extension is neither, or when no zone plays a sample. The
    // sounds are written as 16-bit or 24-bit points.
    InstrumentExporter(
        MainWindowViewModel& viewModel, const MultisampleViewModel& multisample, std::filesystem::path file,
        Orbilex::Multimedia::WaveBitDepth bitDepth = Orbilex::Multimedia::WaveBitDepth::Integer16);

    // Every file that Write writes.
    std::vector<std::filesystem::path> GetFiles() const;
    // Those of them that exist already, which a shell asks about before replacing them.
    std::vector<std::filesystem::path> GetExistingFiles() const;
    // Returns every warning, the multisample's and the format's.
    std::vector<stdext::tstring> Write() const;

private:
    std::filesystem::path file;
    bool isSfz;
    Orbilex::Multimedia::WaveBitDepth bitDepth;
    Tools::InstrumentExport instrument;
};

} // namespace Velmora::Core::ViewModels
