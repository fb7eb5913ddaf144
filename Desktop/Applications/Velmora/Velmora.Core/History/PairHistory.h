#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "History/Generation.h"
#include "History/HistorySettings.h"
#include "History/PairIdentity.h"
#include "History/PairState.h"

namespace Velmora::Core::History
{

// The kept generations of one pair, in a folder of the state folder named after the pair's identity:
// "history.json" lists them, "contents" holds each file content once under its digest, so that the
// generations that share an unchanged "SAMPLE.IMG" share one copy. The history is locked while this object
// lives, so that two programs saving the same pair record their generations one after the other.
//
// Besides the generations it knows the head, the pair that the last save wrote, and two stacks: the
// generations that undo-save puts back, newest last, and the undo saves that redo-save takes back.
class PairHistory
{
public:
    // The command line of a generation that Velmora saved and another program replaced.
    static constexpr std::string_view AnotherProgram = "(another program)";

    PairHistory(const HistorySettings& settings, const PairIdentity& identity);
    PairHistory(const PairHistory&) = delete;
    // The folder that holds the history of the pair, whether it exists yet or not.
    static std::filesystem::path FolderOf(const HistorySettings& settings, const PairIdentity& identity);
    PairHistory& operator=(const PairHistory&) = delete;
    ~PairHistory();

    const std::filesystem::path& GetFolder() const { return folder; }
    const std::vector<Generation>& GetGenerations() const { return generations; }
    const Generation* Find(int number) const;
    const std::optional<PairState>& GetHead() const { return head; }
    // The generation that undo-save puts back, and the undo save that redo-save takes back.
    std::optional<int> GetUndoTarget() const;
    std::optional<int> GetRedoTarget() const;
    // The bytes of contents that the generation added to the history: those no older generation has.
    std::uint64_t GetAddedSize(int number) const;

    // The state of the pair in a folder. A "SAMPLE.IMG" as long as the head's and modified at the same
    // moment is taken for the head's without reading it; any other is read once (and stored when keeping).
    PairState Examine(const std::filesystem::path& pairFolder) const;
    PairState Keep(const std::filesystem::path& pairFolder);
    // The lengths of the pair's files and the modification time of "SAMPLE.IMG", without digests.
    static PairState Measure(const std::filesystem::path& pairFolder);
    // Stores a content given in memory; returns its digest.
    std::string KeepBytes(std::span<const std::uint8_t> bytes) const;

    // Appends the generation (unless it holds no file) under the next number, moves the undo and redo
    // stacks as its kind says, takes the head, drops the oldest generations beyond the limits and writes
    // the list. A generation that is not the head was written by another program since: the head is
    // appended before it, as replaced by that program.
    void Record(Generation generation, const PairState& newHead);
    // Gives a generation's files their names, "META.IMG" and "SAMPLE.IMG", in a new folder (links into the
    // contents where possible), so that the pair can be opened from there.
    void Materialize(const PairState& pair, const std::filesystem::path& pairFolder) const;

private:
    std::filesystem::path ContentPath(const std::string& digest) const;
    // Numbers the generation and moves the undo and redo stacks as its kind says.
    void Append(Generation generation);
    // Reads the pair's files, storing their contents when keeping.
    PairState Read(const std::filesystem::path& pairFolder, bool keeps) const;
    // Stores a file's content, reading it once; returns its digest.
    std::string StoreFile(const std::filesystem::path& path) const;
    void Load();
    void Write() const;
    void Prune();
    std::uint64_t GetKeptSize() const;
    void RemoveUnusedContents() const;

    HistorySettings settings;
    PairIdentity identity;
    std::filesystem::path folder;
    int lockDescriptor = -1;
    int nextNumber = 1;
    std::vector<Generation> generations;
    std::optional<PairState> head;
    std::vector<int> undoStack;
    std::vector<int> redoStack;
};

} // namespace Velmora::Core::History
