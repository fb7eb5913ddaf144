/*
 * Settles everything about one multisample export up front, then writes it on request. The
 * constructor checks the extension, switches the view model to the standard rate and gathers the
 * instrument, so a wrong file name is refused before the rate is touched. The const methods then
 * work from those stored members, which lets a caller list the files, ask about replacing them and
 * write, all for the same export.
 */
#include "ViewModels/InstrumentExporter.h"

#include <algorithm>
#include <cctype>

#include "DataModels/ExportRate.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "Tools/SfzWriter.h"
#include "Tools/SoundFontWriter.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MultisampleViewModel.h"

namespace Velmora::Core::ViewModels
{
namespace
{

using Tarvenel::ComponentModel::PresentationException;

std::string ExtensionOf(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    // Lower case lets ".SFZ" match ".sfz". The lambda takes unsigned char because std::tolower is
    // undefined for negative values, which a plain char can hold.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension;
}

bool IsSfz(const std::filesystem::path& file)
{
    if (!InstrumentExporter::NamesFormat(file))
    {
        throw PresentationException(stdext::from_utf8(file.string()) +
                                    L" ends neither in .sfz nor in .sf2, which choose the format");
    }
    // Past the check above, whatever is not .sfz is .sf2, so one bool is enough to hold the
    // format.
    return ExtensionOf(file) == ".sfz";
}

const DataModels::MainDataModel& AtStandardRate(MainWindowViewModel& viewModel)
{
    // The rate has to be set before the instrument is built from the model, so both happen in this
    // one call inside the constructor's initializer list.
    viewModel.SetExportRate(DataModels::ExportRate::Standard());
    return viewModel.GetMainDataModel();
}

} // namespace

bool InstrumentExporter::NamesFormat(const std::filesystem::path& file)
{
    const std::string extension = ExtensionOf(file);
    return extension == ".sfz" || extension == ".sf2";
}

// The parameter is moved into the member first, so IsSfz must read this->file. That relies on the
// header declaring file before isSfz.
InstrumentExporter::InstrumentExporter(MainWindowViewModel& viewModel,
                                       const MultisampleViewModel& multisample, std::filesystem::path file,
                                       Orbilex::Multimedia::WaveBitDepth bitDepth)
    : file(std::move(file)), isSfz(IsSfz(this->file)), bitDepth(bitDepth),
      instrument(AtStandardRate(viewModel), multisample.GetNumber())
{
    if (instrument.GetPlan().GetRegions().empty())
    {
        throw PresentationException(L"no zone of " + multisample.GetName() +
                                    L" plays a sample; nothing is written");
    }
}

std::vector<std::filesystem::path> InstrumentExporter::GetFiles() const
{
    // An .sfz export also writes WAVE files, so its writer is asked for the list; an .sf2 export
    // is the one file.
    return isSfz ? Tools::SfzWriter(instrument, file, bitDepth).GetFiles()
                 : std::vector<std::filesystem::path>{file};
}

std::vector<std::filesystem::path> InstrumentExporter::GetExistingFiles() const
{
    std::vector<std::filesystem::path> existing;
    for (std::filesystem::path& file : GetFiles())
    {
        if (std::filesystem::exists(file))
        {
            // The list is a temporary that lives as long as the loop, so its paths can be moved
            // out.
            existing.push_back(std::move(file));
        }
    }
    return existing;
}

std::vector<stdext::tstring> InstrumentExporter::Write() const
{
    std::vector<stdext::tstring> warnings = instrument.GetWarnings();
    if (isSfz)
    {
        Tools::SfzWriter(instrument, file, bitDepth).Write();
        return warnings;
    }
    // The .sf2 writer returns warnings of its own, which go after the instrument's.
    const auto more = Tools::SoundFontWriter::Write(instrument, stdext::from_utf8(file.string()), bitDepth);
    warnings.insert(warnings.end(), more.begin(), more.end());
    return warnings;
}

} // namespace Velmora::Core::ViewModels
