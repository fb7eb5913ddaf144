#pragma once

#include <array>
#include <optional>

#include "DataModels/PairPaths.h"
#include "DataModels/SaveRecord.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::DataModels
{

// Puts a matching pair back in place after a save that stopped part way: the new pair when each file the
// save wrote is complete (their sizes and hashes match the save's record), else the old pair, and then
// removes every file the save left. Each crash point of a save has one answer here, and running the
// recovery again after it was itself interrupted comes to the same pair.
class SaveRecovery
{
public:
    enum class Outcome
    {
        // No leftovers.
        Nothing,
        // The save stopped before its record was complete: the old pair is in place, untouched, and only
        // the save's unfinished files go.
        RemovesUnfinishedFiles,
        // Every new file is complete: they go in place and the old files they replace go; a file the save
        // left as it is stays.
        KeepsNewPair,
        // A new file is missing or incomplete: the old pair goes back in place.
        RestoresOldPair,
        // The leftovers match no save this program makes (backups without a record other than that of
        // "META.IMG" a save of it alone leaves, a damaged record, a file neither old nor new): nothing is
        // touched.
        CannotTell,
    };

    // Looks at the folder; reads the new files to check their hashes when a record is there.
    explicit SaveRecovery(const stdext::tstring& folder);

    Outcome GetOutcome() const { return outcome; }
    // Why the outcome is CannotTell; empty otherwise.
    const stdext::tstring& GetReason() const { return reason; }
    // Carries out the outcome and flushes the folder; refuses CannotTell (access denied), and raises on
    // the first file operation that fails, leaving what it has not done yet for the next run.
    void Run() const;

private:
    enum class Location
    {
        None,
        InPlace,
        UnderNewName,
    };

    void Plan();
    void PlanMetaImageAlone();
    // Whether the save replaced the file (by its place in PairPaths::GetFiles).
    bool Replaces(std::size_t file) const;
    void PlanOldPair();
    Location FindNewFile(const PairPaths::File& file, const SaveRecord::File& recorded) const;
    bool HasOldFile(const PairPaths::File& file, const SaveRecord::File& recorded, Location newFile) const;
    void CannotTell(stdext::tstring why);
    void KeepNewPair() const;
    void RestoreOldPair() const;
    void RemoveLeftovers() const;

    PairPaths paths;
    std::optional<SaveRecord> record;
    std::array<Location, 2> newFiles{Location::None, Location::None};
    Outcome outcome = Outcome::Nothing;
    stdext::tstring reason;
};

} // namespace Velmora::Core::DataModels
