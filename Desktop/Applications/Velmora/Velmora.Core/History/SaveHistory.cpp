/*
 * Wraps a save in two steps around the pair's history. Begin opens and thereby locks the history,
 * stores the pair about to be replaced and, where needed, the new sample data, and hands all this
 * over in a Pending. Commit, called once the new files are in place, measures them and records the
 * generation with the new head. The lock is held from Begin until Commit succeeds or the Pending
 * is destroyed. Failures in either step reach the caller as one exception type, with a text saying
 * whether the pair was saved.
 */
#include "History/SaveHistory.h"

#include <ctime>
#include <fstream>
#include <utility>
#include <vector>

#include "Orbilex/Core/ResultCodes.h"
#include "Orbilex/Core/SystemError.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"

namespace Velmora::Core::History
{
namespace
{

namespace fs = std::filesystem;
using DataModels::SampleImage;

// Runs work on the history and turns its failure into a message for the user that begins with the
// situation, so that "No space left on device" says what it concerns.
template <class Work> auto Reporting(const std::wstring& situation, Work work)
{
    using Orbilex::Core::HRESULT_FROM_WIN32;
    using Orbilex::Core::SystemError;
    // The filesystem error is caught before its base std::exception, because only it carries the
    // path and the system's code that go into the message and the result.
    try
    {
        return work();
    }
    catch (const fs::filesystem_error& e)
    {
        const auto path = e.path1().empty() ? std::wstring() : stdext::from_utf8(e.path1().string()) + L": ";
        throw Tarvenel::ComponentModel::PresentationComException(
            situation + path + stdext::from_utf8(e.code().message()),
            HRESULT_FROM_WIN32(SystemError::ToWin32(e.code().value())));
    }
    catch (const std::exception& e)
    {
        throw Tarvenel::ComponentModel::PresentationComException(situation + stdext::from_utf8(e.what()),
                                                                 Orbilex::Core::E_FAIL);
    }
}

// In one read: a byte at a time through a stream iterator costs more than the rest of a records-only save.
std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    // Opened at the end, so that tellg gives the length for the buffer; the read then starts again
    // from 0.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
    {
        throw fs::filesystem_error("cannot read", path,
                                   std::make_error_code(std::errc::no_such_file_or_directory));
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.tellg()));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    {
        throw fs::filesystem_error("cannot read", path, std::make_error_code(std::errc::io_error));
    }
    return bytes;
}

} // namespace

SaveHistory::Pending::Pending(std::unique_ptr<PairHistory> history, Generation generation, fs::path folder,
                              std::string sampleImage)
    : history(std::move(history)), generation(std::move(generation)), folder(std::move(folder)),
      sampleImage(std::move(sampleImage))
{
}

void SaveHistory::Pending::Commit()
{
    // An empty Pending, as Begin returns with the history off, or one already committed has
    // nothing to record.
    if (!history)
    {
        return;
    }
    Reporting(L"the pair was saved, but its history could not record the save: ",
              [this]
              {
                  // Sizes and times must come from the files the save has just written, for the
                  // next Read compares against them to recognise unchanged files.
                  PairState head = PairHistory::Measure(folder);
                  // The new "META.IMG" is small: storing it from the file costs nothing worth avoiding.
                  head.metaImage = history->KeepBytes(
                      ReadBytes(folder / stdext::to_utf8(std::wstring(SampleImage::MetaImageFileName))));
                  // This digest was settled in Begin, so the large file is not read back.
                  head.sampleImage = sampleImage;
                  history->Record(std::move(generation), head);
              });
    // Releases the lock and makes a second Commit do nothing. It is not reached when recording
    // throws.
    history.reset();
}

SaveHistory::SaveHistory(HistorySettings settings, Identify identify)
    : settings(std::move(settings)), identify(std::move(identify))
{
}

void SaveHistory::SetNextChange(Generation::Kind kind, int target)
{
    nextKind = kind;
    nextTarget = target;
}

SaveHistory::Pending SaveHistory::Begin(const stdext::tstring& folder, const SampleImage& image)
{
    // Both values are taken and reset before anything can return or throw, so an undo, redo or
    // restore applies to one save only and does not carry over to the next after a failure.
    const Generation::Kind kind = std::exchange(nextKind, Generation::Kind::Save);
    const int target = std::exchange(nextTarget, 0);
    if (!settings.IsEnabled())
    {
        return {};
    }
    const fs::path pairFolder = stdext::to_utf8(folder);
    return Reporting(
        L"nothing was saved: the history in " + stdext::from_utf8(settings.GetStateFolder().string()) +
            L" cannot keep the pair this save replaces (VELMORA_HISTORY_GENERATIONS=0 saves without it): ",
        [&]
        {
            // From here on, another program that opens the same pair's history waits until this
            // save is finished.
            std::unique_ptr<PairHistory> history = Open(pairFolder);
            // The number 0 is a placeholder that Append replaces. Keep runs now, while the folder
            // still holds the old pair.
            Generation generation{0,      std::time(nullptr),       commandLine, kind,
                                  target, history->Keep(pairFolder)};
            // A save that leaves "SAMPLE.IMG" as it is keeps the digest the history has of it, and needs
            // the data not even read.
            std::string sampleImage = generation.pair.sampleImage;
            if (!image.IsSampleImageCurrent(folder))
            {
                const auto& data = image.GetSampleData();
                // The new data is stored before the save, though no generation or head refers to
                // it yet. If the save fails, it stays as an unused content until a later Record
                // removes it.
                sampleImage = history->KeepBytes(std::span(data.data(), data.size()));
            }
            return Pending(std::move(history), std::move(generation), pairFolder, std::move(sampleImage));
        });
}

std::unique_ptr<PairHistory> SaveHistory::Open(const fs::path& folder) const
{
    return std::make_unique<PairHistory>(settings, identify(folder));
}

std::unique_ptr<PairHistory> SaveHistory::OpenExisting(const fs::path& folder) const
{
    const PairIdentity identity = identify(folder);
    // The check comes first because constructing a PairHistory creates the folder, and a mere look
    // should not leave an empty history behind.
    if (!fs::exists(PairHistory::FolderOf(settings, identity)))
    {
        return nullptr;
    }
    return std::make_unique<PairHistory>(settings, identity);
}

} // namespace Velmora::Core::History
