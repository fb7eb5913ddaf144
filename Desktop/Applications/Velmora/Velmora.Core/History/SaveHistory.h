#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "DataModels/SampleImage.h"
#include "History/Generation.h"
#include "History/HistorySettings.h"
#include "History/PairHistory.h"
#include "History/PairIdentity.h"
#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::History
{

// Keeps the pair that each save replaces as a generation of that pair's history. A shell gives one to its
// data model, which calls Begin before the save replaces the pair and Commit once it has.
class SaveHistory
{
public:
    using Identify = std::function<PairIdentity(const std::filesystem::path&)>;

    // A save under way: the pair it replaces is stored already; Commit records it once the save is done,
    // and a save that failed records nothing.
    class Pending
    {
    public:
        Pending() = default;
        Pending(std::unique_ptr<PairHistory> history, Generation generation, std::filesystem::path folder,
                std::string sampleImage);

        void Commit();

    private:
        std::unique_ptr<PairHistory> history;
        Generation generation;
        std::filesystem::path folder;
        std::string sampleImage;
    };

    explicit SaveHistory(HistorySettings settings, Identify identify = &PairIdentity::Of);

    const HistorySettings& GetSettings() const { return settings; }
    // The command line that the next saves are recorded with.
    void SetCommandLine(std::string text) { commandLine = std::move(text); }
    // The next save undoes, redoes or restores the target generation instead of being a plain save.
    void SetNextChange(Generation::Kind kind, int target);

    // Stores the pair in the folder and the sample data about to replace it (whose digest costs one pass
    // over the 16 MiB in memory, unless the save leaves "SAMPLE.IMG" as it is); does nothing when the
    // history is off. A pair that cannot be kept refuses
    // the save, with the history's folder named.
    Pending Begin(const stdext::tstring& folder, const DataModels::SampleImage& image);
    // The history of the pair in the folder.
    std::unique_ptr<PairHistory> Open(const std::filesystem::path& folder) const;
    // The same, or none when no save of the pair was ever recorded.
    std::unique_ptr<PairHistory> OpenExisting(const std::filesystem::path& folder) const;

private:
    HistorySettings settings;
    Identify identify;
    std::string commandLine;
    Generation::Kind nextKind = Generation::Kind::Save;
    int nextTarget = 0;
};

} // namespace Velmora::Core::History
