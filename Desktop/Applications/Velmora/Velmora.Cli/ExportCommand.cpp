/*
 * Writes samples from a pair to WAVE files, one file for a sample or stereo pair, or one for each
 * playable zone of a multisample. Parsing fills the option members, then Export checks the
 * argument count, opens the records and picks a stream for the sample data. ExportFrom chooses
 * between the single and the multisample path, and both end in WriteFile, which turns the options
 * into export settings. SidesOf decides which samples share a file.
 */
#include "ExportCommand.h"

#include <filesystem>
#include <set>

#include "CommandError.h"
#include "DataModels/PairPaths.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Core/MemoryStream.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Multimedia/WaveBitDepth.h"
#include "PairRecords.h"
#include "RowTarget.h"
#include "Session.h"
#include "StandardOutputStream.h"
#include "TextTable.h"
#include "Tools/NoteName.h"
#include "Tools/StereoPair.h"
#include "ViewModels/ErrorConversion.h"
#include "ViewModels/PairErrorContext.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Cli
{
namespace
{

using Core::DataModels::SampleExport;
using Core::DataModels::SampleImage;
using Core::Tools::StereoPair;
using Orbilex::Core::FileStream;
using Orbilex::Core::Stream;

// The file name that standard output goes by, as sound tools take it.
const std::string StandardOutputName = "-";

std::wstring NameOf(const SampleImage::Sample& sample)
{
    return Core::ViewModels::TrimName(sample.GetName());
}

// The library's error with what it concerns before it, as the view models give theirs.
template <class Work, class Context> void Concerning(Work&& work, Context&& context)
{
    // The work's PresentationComException is replaced by what context makes of it; exceptions of
    // other types pass through unchanged. The context is built only after a failure, so it costs
    // nothing when the work succeeds.
    try
    {
        Core::ViewModels::ConvertErrors(std::forward<Work>(work));
    }
    catch (const Core::ViewModels::PairErrorContext::PresentationComException& e)
    {
        throw context(e);
    }
}

} // namespace

// The options are bound to this object's members and the callback holds its address, so the object
// must stay in place for as long as the command can run.
ExportCommand::ExportCommand(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    CLI::App* command = registrar.Add(
        "export",
        "Write sample N to a WAVE file FILE (\"-\" for standard output; mono, 32-bit float unless --bits "
        "says otherwise) that plays at the sample's pitch: at the nearest of 32000, 44100, 48000 and 96000 Hz, "
        "resampled when the sample's own rate lies more than a cent from it. With --multisample M, write every "
        "zone's sample into the folder FOLDER instead, named by the multisample and the zone's key",
        [this] { return Export(); });
    registrar.AddFolder(command, folder);
    command->add_option("TARGET", targets, "N FILE, or FOLDER with --multisample")->required()->expected(1, 2);
    auto* rateOption =
        command->add_option("--rate", exportRate, "Write the file at R whole hertz (8000 to 96000), resampled")
            ->option_text("R")
            ->check(CLI::Range(8000, 96000));
    // Since the two options exclude each other, WriteFile can test this flag first without hiding
    // a rate the user gave.
    command
        ->add_flag("--no-resample", isUnresampled,
                   "Keep the points as they are, at the nearest of the four rates in hertz, whatever pitch "
                   "that plays at")
        ->excludes(rateOption);
    // Only these words: a transform to the enumeration would take its own numbers too ("--bits 1" for 24).
    command
        ->add_option("--bits", bits,
                     "The sample format: 16 or 24 (integers, limited to full scale) or 32f (float, the "
                     "default)")
        ->option_text("16|24|32f")
        ->check(CLI::IsMember({"16", "24", "32f"}));
    command->add_flag("--as-played", isAsPlayed,
                      "Write the sound as the instrument plays it: a Reverse sample backwards from its end to "
                      "its loop address, a Boost12dB sample 12 dB louder (use 32f to keep what rises above "
                      "full scale)");
    command->add_flag("--stereo", isStereo,
                      "Write N, a NAME-L or NAME-R sample, and its other side as one stereo file; with "
                      "--multisample, each zone's sample that has another side");
    // The optional stays empty unless the option is given, and that alone switches the command
    // between its two forms. Zero is a valid multisample number, so code must test for presence,
    // not for a nonzero value.
    command->add_option("--multisample", multisampleNumber,
                        "Write the sample of every zone of multisample M into FOLDER, as \"NAME KEY.wav\" "
                        "with the zone's original key (add-wav --multisample reads them back)")
        ->option_text("M")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
}

ExitStatus ExportCommand::Export()
{
    // The parser accepts one or two targets in either form, so the exact count is checked here:
    // one folder with --multisample, otherwise a number and a file. Later code indexes targets
    // without checking again.
    if (targets.size() != (multisampleNumber ? 1u : 2u))
    {
        throw CommandError::Usage(multisampleNumber ? L"export --multisample M takes one FOLDER"
                                                    : L"export takes a sample N and a FILE");
    }
    // The records alone, and of the sample data only what the export reads.
    const PairRecords& records = session.OpenRecords(folder);
    const SampleImage& image = records.GetImage();
    // In the shell the sample data comes from the image in memory; otherwise it is read from the
    // sample file on disk. ExportFrom sees only a stream and works the same for both.
    if (session.IsShell())
    {
        Orbilex::Core::MemoryStream data(std::span(image.GetSampleData()));
        return ExportFrom(image, data);
    }
    const Core::DataModels::PairPaths paths(records.GetFolder());
    // The stream is constructed inside the lambda, so that a failure to open it gets the folder's
    // context, but it has to outlive the lambda for ExportFrom. The optional makes both possible.
    std::optional<FileStream> data;
    Concerning([&] { data.emplace(paths.GetSampleImage().target, Stream::Mode::Read); },
               [&](const auto& e) { return Core::ViewModels::PairErrorContext::ForOpen(records.GetFolder(), e); });
    return ExportFrom(image, *data);
}

ExitStatus ExportCommand::ExportFrom(const SampleImage& image, Stream& data) const
{
    if (multisampleNumber)
    {
        return ExportMultisample(image, data);
    }
    const int number = RowTarget::ParseNumber("N", targets[0]);
    // This check must come before SidesOf, which uses the number as a vector index without a check
    // of its own.
    CommandError::RequireRow(number, static_cast<int>(image.GetSamples().size()), L"sample");
    WriteFile(image, data, SidesOf(image, number), targets[1], std::nullopt);
    return ExitStatus::Success;
}

ExitStatus ExportCommand::ExportMultisample(const SampleImage& image, Stream& data) const
{
    const auto& multisamples = image.GetMultisamples();
    CommandError::RequireRow(*multisampleNumber, static_cast<int>(multisamples.size()), L"multisample");
    const auto& multisample = *multisamples[static_cast<std::size_t>(*multisampleNumber)];
    stdext::tstring name = Core::ViewModels::TrimName(multisample.GetName());
    // With --stereo a file can hold both sides, so the side's suffix is dropped from the file
    // names: "Piano-L" gives "Piano". The left suffix's length serves for either side, which holds
    // only while both suffixes are equally long.
    if (isStereo && StereoPair::SideOf(name) != StereoPair::Side::Both)
    {
        name.resize(name.size() - StereoPair::LeftSuffix.size());
    }
    const std::filesystem::path target = std::filesystem::u8path(targets[0]);
    std::filesystem::create_directories(target);
    TextTable table({"Zone", "Key", "Sample", "File"});
    // Holds the names used in this run, so that two zones of the multisample never write to the
    // same file.
    std::set<stdext::tstring> written;
    const auto& indices = image.GetIndices();
    for (int zone = 0; zone < multisample.GetIndexCount(); ++zone)
    {
        // A multisample's zones are consecutive entries of the shared index list, beginning at its
        // start index: with start 10, zone 2 is index 12.
        const auto& index = *indices.at(static_cast<std::size_t>(multisample.GetStartIndex() + zone));
        const int sampleId = index.GetSampleId();
        // A zone whose sample number is outside the sample list is noted on the error stream and
        // skipped. The other zones are still written, and the exit status remains Success.
        if (sampleId < 0 || sampleId >= static_cast<int>(image.GetSamples().size()))
        {
            session.GetTerminal().GetErrors()
                << "velmora: left out zone " << zone << " (it plays no sample)\n";
            continue;
        }
        // Zones at the same key (layers, or the same sample twice) get a number after the key.
        const stdext::tstring stem = name + L" " + Core::Tools::NoteName::Format(index.GetOriginalKey());
        stdext::tstring fileName = stem + L".wav";
        // The first file at a key has no number and the count starts at 2: "NAME KEY.wav", "NAME
        // KEY 2.wav", "NAME KEY 3.wav".
        for (int copy = 2; written.contains(fileName); ++copy)
        {
            fileName = stem + L" " + std::to_wstring(copy) + L".wav";
        }
        written.insert(fileName);
        const std::string path = (target / std::filesystem::u8path(stdext::to_utf8(fileName))).string();
        // A zone of a mono sample in a stereo multisample stays mono.
        const bool isPaired = StereoPair::FindSamplePartner(image, sampleId).has_value();
        // SidesOf throws for a sample without a partner when --stereo is set, so it is called only
        // where a partner was found. Without --stereo it returns the one sample, partner or not.
        WriteFile(image, data, isPaired ? SidesOf(image, sampleId) : std::vector{sampleId}, path,
                  index.GetOriginalKey());
        table.AddRow({std::to_string(zone), stdext::to_utf8(Core::Tools::NoteName::Format(index.GetOriginalKey())),
                      std::to_string(sampleId), path});
    }
    session.GetOutput().PrintTable(table);
    return ExitStatus::Success;
}

// The result is always in channel order, left before right, whichever side was asked for: if 7 is
// the right side and 3 its partner, both numbers give {3, 7}.
std::vector<int> ExportCommand::SidesOf(const SampleImage& image, int sampleNumber) const
{
    if (!isStereo)
    {
        return {sampleNumber};
    }
    const auto& sample = *image.GetSamples()[static_cast<std::size_t>(sampleNumber)];
    const std::optional<int> partner = StereoPair::FindSamplePartner(image, sampleNumber);
    if (!partner)
    {
        throw CommandError::Failure(L"sample " + std::to_wstring(sampleNumber) + L" (" + NameOf(sample) +
                                    L") has no other side: --stereo takes a NAME-L or NAME-R sample whose "
                                    L"partner is in the pair");
    }
    const bool isLeft = StereoPair::SideOf(sample.GetName()) == StereoPair::Side::Left;
    std::vector<int> sides = isLeft ? std::vector{sampleNumber, *partner} : std::vector{*partner, sampleNumber};
    // One file has a single pitch, length and loop for both channels, so sides that differ are
    // refused here, before WriteFile opens anything.
    if (!SampleExport::ArePlayedAlike(image, sides, isAsPlayed))
    {
        throw CommandError::Failure(NameOf(*image.GetSamples()[static_cast<std::size_t>(sides[0])]) + L" and " +
                                    NameOf(*image.GetSamples()[static_cast<std::size_t>(sides[1])]) +
                                    L" differ in pitch, length or loop: export each side on its own");
    }
    return sides;
}

void ExportCommand::WriteFile(const SampleImage& image, Stream& data, const std::vector<int>& sampleIds,
                              const std::string& path, std::optional<int> key) const
{
    using Core::DataModels::ExportRate;
    SampleExport::Settings settings;
    settings.rate = isUnresampled ? ExportRate::Unresampled()
                    : exportRate  ? ExportRate::Given(*exportRate)
                                  : ExportRate::Standard();
    using Orbilex::Multimedia::WaveBitDepth;
    // The option accepts only three words, so the last branch stands for "32f", which is also the
    // member's initial value.
    settings.bitDepth = bits == "16"   ? WaveBitDepth::Integer16
                        : bits == "24" ? WaveBitDepth::Integer24
                                       : WaveBitDepth::Float32;
    settings.isAsPlayed = isAsPlayed;
    settings.key = key;
    // The export is set up before the output is opened, so an exception thrown while building it
    // leaves the target file untouched.
    const SampleExport exported(image, sampleIds, settings);
    // Only the single-sample form can get here with "-", because the paths of a multisample end in
    // ".wav".
    if (path == StandardOutputName)
    {
        StandardOutputStream output;
        exported.Write(data, output);
        return;
    }
    const stdext::tstring file = Session::ToPath(path);
    Concerning(
        [&]
        {
            FileStream stream(file, Stream::Mode::Write);
            exported.Write(data, stream);
            // Closing explicitly inside the work lets an error raised while closing be reported
            // with the file's name, like one from opening or writing.
            stream.Close();
        },
        [&](const auto& e) { return Core::ViewModels::PairErrorContext::ForFile(file, e); });
}

} // namespace Velmora::Cli
