/*
 * Stores and recalls the replaced states of one pair in a folder of its own, with file contents
 * kept once under their digests and a JSON list that refers to them. The constructor takes an
 * exclusive lock and loads the list, and the destructor closes the descriptor that holds the lock.
 * A save first calls Keep or KeepBytes, which add contents nothing refers to yet, and then Record,
 * which updates the generations, the stacks and the head, prunes, rewrites the list and deletes
 * unreferenced contents. New files are written under a private name and then renamed, so a final
 * name does not show half-written data.
 */
#include "History/PairHistory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "DataModels/SampleImage.h"
#include "History/ContentDigest.h"

namespace Velmora::Core::History
{
namespace
{

namespace fs = std::filesystem;
using Json = nlohmann::json;
using DataModels::SampleImage;

constexpr const char* IndexFileName = "history.json";
constexpr const char* ContentsFolderName = "contents";

// These texts are what Write puts in the list, and KindNamed finds a kind by comparing against
// them. Changing one makes entries already on disk load as plain saves.
const char* KindName(Generation::Kind kind)
{
    switch (kind)
    {
    case Generation::Kind::Undo:
        return "undo-save";
    case Generation::Kind::Redo:
        return "redo-save";
    case Generation::Kind::Restore:
        return "restore";
    default:
        return "save";
    }
}

// A name that matches none of the three kinds, "save" included, gives Save, so an unknown kind in
// the list is not an error.
Generation::Kind KindNamed(const std::string& name)
{
    for (const auto kind : {Generation::Kind::Undo, Generation::Kind::Redo, Generation::Kind::Restore})
    {
        if (name == KindName(kind))
        {
            return kind;
        }
    }
    return Generation::Kind::Save;
}

Json ToJson(const PairState& pair)
{
    return {{"MetaImage", pair.metaImage},
            {"SampleImage", pair.sampleImage},
            {"MetaImageSize", pair.metaImageSize},
            {"SampleImageSize", pair.sampleImageSize},
            {"SampleImageModified", pair.sampleImageModified},
            {"MetaImageModified", pair.metaImageModified}};
}

PairState PairFromJson(const Json& json)
{
    // Histories written before the time of "META.IMG" was kept have none.
    return {json.at("MetaImage"),           json.at("SampleImage"),
            json.at("MetaImageSize"),       json.at("SampleImageSize"),
            json.at("SampleImageModified"), json.value("MetaImageModified", std::int64_t{0})};
}

std::string FileName(std::wstring_view name)
{
    // Narrows each wide character to one char, which is right only for ASCII names such as
    // "META.IMG".
    return std::string(name.begin(), name.end());
}

// Nanoseconds since 1970 of the file's last modification; a rename keeps it, so the new file of a save
// has it from the moment it was written.
std::int64_t ModificationTime(const struct stat& status)
{
    // For example, 2 s and 5 ns give 2'000'000'005. The seconds are widened to 64 bits before the
    // multiplication.
    return std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec;
}

std::error_code LastError()
{
    // Must run right after the call that failed, since later calls may overwrite errno.
    return {errno, std::generic_category()};
}

// A name in the history's folder that no other program uses for a file it is writing.
fs::path PrivateName(const fs::path& path)
{
    // The name stays in the same folder as its target, so the later rename does not cross
    // filesystems and replaces the target in one step.
    return path.string() + ".writing-" + std::to_string(::getpid());
}

} // namespace

PairHistory::PairHistory(const HistorySettings& settings, const PairIdentity& identity)
    : settings(settings), identity(identity), folder(FolderOf(settings, identity))
{
    // The folder has to exist before the lock file can be created in it. This also means that
    // merely constructing a history creates its folder.
    fs::create_directories(folder / ContentsFolderName);
    const fs::path lockPath = folder / "lock";
    // Close-on-exec keeps a program started from this one from inheriting the descriptor, which
    // would hold the lock beyond this object's life. LOCK_EX without LOCK_NB waits until another
    // holder lets go.
    lockDescriptor = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockDescriptor < 0 || ::flock(lockDescriptor, LOCK_EX) != 0)
    {
        // Taken before close, which may change errno.
        const std::error_code error = LastError();
        if (lockDescriptor >= 0)
        {
            ::close(lockDescriptor);
        }
        throw fs::filesystem_error("cannot lock the history", lockPath, error);
    }
    // Loading comes only after the lock is held, so the list read is the one that the previous
    // holder finished writing.
    Load();
}

fs::path PairHistory::FolderOf(const HistorySettings& settings, const PairIdentity& identity)
{
    // The key contains slashes and may be long, so the first 32 characters of its digest name the
    // folder instead.
    const std::string key = identity.GetKey();
    return settings.GetStateFolder() / "pairs" /
           ContentDigest::Of(std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()))
               .substr(0, 32);
}

PairHistory::~PairHistory()
{
    ::close(lockDescriptor);
}

const Generation* PairHistory::Find(int number) const
{
    // Searches by number, since pruning makes numbers and positions differ. The pointer returned
    // leads into the vector and is no longer valid once Record has changed it.
    const auto found =
        std::find_if(generations.begin(), generations.end(),
                     [number](const Generation& generation) { return generation.number == number; });
    return found == generations.end() ? nullptr : &*found;
}

std::optional<int> PairHistory::GetUndoTarget() const
{
    return undoStack.empty() ? std::nullopt : std::optional<int>(undoStack.back());
}

std::optional<int> PairHistory::GetRedoTarget() const
{
    return redoStack.empty() ? std::nullopt : std::optional<int>(redoStack.back());
}

std::uint64_t PairHistory::GetAddedSize(int number) const
{
    // Walks from the oldest generation on, collecting digests until the number is reached. If
    // generation 1 holds files of 500 and 16'000 bytes, and generation 2 a new first file of 520
    // with the same second one, they add 16'500 and 520. An unknown number gives 0.
    std::set<std::string> older;
    for (const Generation& generation : generations)
    {
        if (generation.number == number)
        {
            return (older.contains(generation.pair.metaImage) ? 0 : generation.pair.metaImageSize) +
                   (older.contains(generation.pair.sampleImage) ? 0 : generation.pair.sampleImageSize);
        }
        older.insert({generation.pair.metaImage, generation.pair.sampleImage});
    }
    return 0;
}

PairState PairHistory::Examine(const fs::path& pairFolder) const
{
    return Read(pairFolder, false);
}

PairState PairHistory::Keep(const fs::path& pairFolder)
{
    return Read(pairFolder, true);
}

PairState PairHistory::Measure(const fs::path& pairFolder)
{
    // A file that cannot be examined leaves its size and time at 0; the digests stay empty here,
    // and the caller fills them in.
    PairState pair;
    struct stat status
    {
    };
    if (::stat((pairFolder / FileName(SampleImage::MetaImageFileName)).c_str(), &status) == 0)
    {
        pair.metaImageSize = static_cast<std::uint64_t>(status.st_size);
        pair.metaImageModified = ModificationTime(status);
    }
    if (::stat((pairFolder / FileName(SampleImage::SampleImageFileName)).c_str(), &status) == 0)
    {
        pair.sampleImageSize = static_cast<std::uint64_t>(status.st_size);
        pair.sampleImageModified = ModificationTime(status);
    }
    return pair;
}

PairState PairHistory::Read(const fs::path& pairFolder, bool keeps) const
{
    PairState pair = Measure(pairFolder);
    // A file of the size and modification time that the last save left is that save's file, whose content
    // the history keeps: it is neither read nor hashed again.
    const auto digest = [this, keeps](const fs::path& path, bool isAsSaved, const std::string& savedDigest)
    {
        // The stored content is checked too: if it is gone from the folder, the file is read
        // again, and stored again when keeping, rather than referred to by a digest with nothing
        // behind it.
        if (isAsSaved && fs::exists(ContentPath(savedDigest)))
        {
            return savedDigest;
        }
        return keeps ? StoreFile(path) : ContentDigest::OfFile(path);
    };
    const fs::path metaPath = pairFolder / FileName(SampleImage::MetaImageFileName);
    if (fs::exists(metaPath))
    {
        // A time of 0 means that the head was loaded from a list without one, so it must not count
        // as a match.
        const bool isAsSaved = head && head->metaImageModified != 0 &&
                               head->metaImageSize == pair.metaImageSize &&
                               head->metaImageModified == pair.metaImageModified;
        // The head is dereferenced only when isAsSaved has proved that there is one. An absent
        // file skips this block and keeps its empty digest.
        pair.metaImage = digest(metaPath, isAsSaved, isAsSaved ? head->metaImage : std::string());
    }
    const fs::path samplePath = pairFolder / FileName(SampleImage::SampleImageFileName);
    if (fs::exists(samplePath))
    {
        const bool isAsSaved = head && head->sampleImageSize == pair.sampleImageSize &&
                               head->sampleImageModified == pair.sampleImageModified;
        pair.sampleImage = digest(samplePath, isAsSaved, isAsSaved ? head->sampleImage : std::string());
    }
    return pair;
}

std::string PairHistory::KeepBytes(std::span<const std::uint8_t> bytes) const
{
    // The digest is the file's name, so a content already present needs no writing and equal bytes
    // share one file.
    std::string digest = ContentDigest::Of(bytes);
    const fs::path path = ContentPath(digest);
    if (!fs::exists(path))
    {
        const fs::path writing = PrivateName(path);
        std::ofstream file(writing, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk may show only now; the stream is therefore
        // tested after the close.
        file.close();
        if (!file)
        {
            fs::remove(writing);
            throw fs::filesystem_error("cannot write", writing, std::make_error_code(std::errc::io_error));
        }
        fs::rename(writing, path);
    }
    return digest;
}

std::string PairHistory::StoreFile(const fs::path& path) const
{
    // The digest is known only when the whole file has been read, so the copy goes to a
    // provisional name first and gets its final one afterwards.
    const fs::path writing = PrivateName(folder / ContentsFolderName / "file");
    std::string digest;
    try
    {
        digest = ContentDigest::CopyFile(path, writing);
    }
    catch (...)
    {
        // A partial copy is removed before the error goes on to the caller.
        fs::remove(writing);
        throw;
    }
    const fs::path stored = ContentPath(digest);
    if (fs::exists(stored))
    {
        fs::remove(writing);
    }
    else
    {
        fs::rename(writing, stored);
    }
    return digest;
}

void PairHistory::Record(Generation generation, const PairState& newHead)
{
    // What Velmora saved last was replaced by another program: that pair becomes a generation too, so that
    // neither it nor the other program's pair is lost.
    if (head && head->HasPair() && !generation.pair.HasSameContent(*head))
    {
        // With 7 as the next number, a head X and a pair Y found in the folder, X becomes
        // generation 7 and Y generation 8. X goes first because it is the older state, so a first
        // undo-save of a plain save brings back Y and a second one X.
        Append({0, generation.time, std::string(AnotherProgram), Generation::Kind::Save, 0, *head});
    }
    if (!generation.pair.metaImage.empty() || !generation.pair.sampleImage.empty())
    {
        Append(std::move(generation));
    }
    else
    {
        // A pair saved where there was none starts a history of its own.
        undoStack.clear();
        redoStack.clear();
    }
    // The head is set before pruning, because GetKeptSize counts its contents against the budget.
    head = newHead;
    Prune();
    // The new list must be in place before contents are deleted. A stop between the two steps then
    // leaves only surplus files, not a list that names missing ones.
    Write();
    RemoveUnusedContents();
}

void PairHistory::Append(Generation generation)
{
    // Whatever number the caller gave is replaced here.
    generation.number = nextNumber++;
    // Two plain saves leave the undo stack at [1, 2]. An undo-save of 2 records the pair it
    // replaces as 3, giving undo [1] and redo [3]. A redo-save of 3 records 4, giving undo [1, 4]
    // and an empty redo stack.
    switch (generation.kind)
    {
    case Generation::Kind::Undo:
        std::erase(undoStack, generation.target);
        redoStack.push_back(generation.number);
        break;
    case Generation::Kind::Redo:
        std::erase(redoStack, generation.target);
        undoStack.push_back(generation.number);
        break;
    default:
        // Plain saves and restores both land here: each can be undone, and each ends the line of
        // saves that could have been redone.
        undoStack.push_back(generation.number);
        redoStack.clear();
        break;
    }
    generations.push_back(std::move(generation));
}

void PairHistory::Materialize(const PairState& pair, const fs::path& pairFolder) const
{
    fs::create_directories(pairFolder);
    // Both digests must be set, since an empty one would make ContentPath name the contents folder
    // itself.
    const std::pair<std::string, std::wstring_view> files[] = {
        {pair.metaImage, SampleImage::MetaImageFileName},
        {pair.sampleImage, SampleImage::SampleImageFileName}};
    for (const auto& [digest, name] : files)
    {
        const fs::path target = pairFolder / FileName(name);
        std::error_code linkError;
        // A link shares the stored bytes and takes no extra space. It fails across filesystems,
        // for instance, or where the target exists, and then the content is copied.
        fs::create_hard_link(ContentPath(digest), target, linkError);
        if (linkError)
        {
            fs::copy_file(ContentPath(digest), target, fs::copy_options::overwrite_existing);
        }
    }
}

fs::path PairHistory::ContentPath(const std::string& digest) const
{
    return folder / ContentsFolderName / digest;
}

void PairHistory::Load()
{
    std::ifstream file(folder / IndexFileName);
    if (!file)
    {
        // No list yet means a new history: numbering starts at 1, without generations or head.
        return;
    }
    const Json index = Json::parse(file);
    // Kept in the list rather than derived from the generations, so that the numbers of dropped
    // ones are not given out again.
    nextNumber = index.at("NextNumber");
    for (const Json& entry : index.at("Generations"))
    {
        generations.push_back({entry.at("Number"), entry.at("Time"), entry.at("CommandLine"),
                               KindNamed(entry.at("Kind")), entry.at("Target"),
                               PairFromJson(entry.at("Pair"))});
    }
    if (!index.at("Head").is_null())
    {
        head = PairFromJson(index.at("Head"));
    }
    undoStack = index.at("Undo").get<std::vector<int>>();
    redoStack = index.at("Redo").get<std::vector<int>>();
}

void PairHistory::Write() const
{
    Json list = Json::array();
    for (const Generation& generation : generations)
    {
        list.push_back({{"Number", generation.number},
                        {"Time", generation.time},
                        {"CommandLine", generation.commandLine},
                        {"Kind", KindName(generation.kind)},
                        {"Target", generation.target},
                        {"Pair", ToJson(generation.pair)}});
    }
    // Load does not use the first two entries; they tell a reader which pair this is, which the
    // folder's digest name cannot.
    const Json index = {{"Filesystem", identity.GetFilesystem()},
                        {"PathInside", identity.GetPathInside()},
                        {"NextNumber", nextNumber},
                        {"Generations", list},
                        {"Head", head ? ToJson(*head) : Json()},
                        {"Undo", undoStack},
                        {"Redo", redoStack}};
    const fs::path path = folder / IndexFileName;
    const fs::path writing = PrivateName(path);
    std::ofstream file(writing, std::ios::trunc);
    file << index.dump(2) << '\n';
    file.close();
    if (!file)
    {
        fs::remove(writing);
        throw fs::filesystem_error("cannot write", writing, std::make_error_code(std::errc::io_error));
    }
    fs::rename(writing, path);
}

void PairHistory::Prune()
{
    // At least one generation is kept here, even with a limit of 0.
    const auto limit = static_cast<std::size_t>(std::max(settings.GetGenerations(), 1));
    // With a budget of 100 and three generations and a head of 40 distinct bytes each, 160 are
    // kept. Dropping the oldest leaves 120 and dropping the next leaves 80, which ends the loop
    // with one generation.
    while (generations.size() > limit || (generations.size() > 1 && GetKeptSize() > settings.GetBudget()))
    {
        const int dropped = generations.front().number;
        generations.erase(generations.begin());
        // A dropped number must leave both stacks, or an undo or redo target would name a
        // generation that Find no longer has.
        std::erase(undoStack, dropped);
        std::erase(redoStack, dropped);
    }
}

std::uint64_t PairHistory::GetKeptSize() const
{
    std::set<std::string> counted;
    std::uint64_t size = 0;
    const auto count = [&counted, &size](const std::string& digest, std::uint64_t bytes)
    {
        // insert reports whether the digest is new, so a content shared by several generations or
        // by the head counts once.
        if (!digest.empty() && counted.insert(digest).second)
        {
            size += bytes;
        }
    };
    for (const Generation& generation : generations)
    {
        count(generation.pair.metaImage, generation.pair.metaImageSize);
        count(generation.pair.sampleImage, generation.pair.sampleImageSize);
    }
    if (head)
    {
        count(head->metaImage, head->metaImageSize);
        count(head->sampleImage, head->sampleImageSize);
    }
    return size;
}

// Also takes away what a save that failed half way left: no generation refers to it, and while the history
// is locked no other program is writing into it.
void PairHistory::RemoveUnusedContents() const
{
    std::set<std::string> used;
    for (const Generation& generation : generations)
    {
        used.insert({generation.pair.metaImage, generation.pair.sampleImage});
    }
    // The head's contents stay even when no generation has them, since the next Read may reuse
    // their digests in place of reading the files.
    if (head)
    {
        used.insert({head->metaImage, head->sampleImage});
    }
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder / ContentsFolderName, error))
    {
        const std::string name = entry.path().filename().string();
        if (!used.contains(name))
        {
            // A failed removal is ignored: the file only takes space, and the next Record tries
            // again.
            fs::remove(entry.path(), error);
        }
    }
}

} // namespace Velmora::Core::History
