#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "History/Tests/HistoryFixture.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"

namespace Velmora::Core::History::Testing
{
namespace
{

std::vector<int> Numbers(const PairHistory& pairHistory)
{
    std::vector<int> numbers;
    for (const Generation& generation : pairHistory.GetGenerations())
    {
        numbers.push_back(generation.number);
    }
    return numbers;
}

using HistoryTest = HistoryFixture;

TEST_F(HistoryTest, EachSaveKeepsThePairItReplacedAndUnchangedSampleDataIsStoredOnce)
{
    Save("card", "velmora new card");
    const std::string first = PairBytes("card");
    EditData(7);
    Save("card", "velmora add-wav card");
    const std::string second = PairBytes("card");
    EditRecords();
    Save("card", "velmora add-multisample card");
    EditRecords();
    Save("card", "velmora add-multisample card");

    const auto pairHistory = Open("card");
    // The first save replaced no pair, so it kept none.
    ASSERT_EQ(Numbers(*pairHistory), (std::vector<int>{1, 2, 3}));
    const auto& generations = pairHistory->GetGenerations();
    EXPECT_EQ(generations[0].commandLine, "velmora add-wav card");
    EXPECT_EQ(generations[1].commandLine, "velmora add-multisample card");
    EXPECT_EQ(generations[1].pair.sampleImage, generations[2].pair.sampleImage);
    EXPECT_NE(generations[0].pair.sampleImage, generations[1].pair.sampleImage);
    // Two sample data contents and four META.IMG contents (three generations and the head).
    EXPECT_EQ(StoredContentCount(*pairHistory), 6u);
    EXPECT_EQ(pairHistory->GetAddedSize(3), generations[2].pair.metaImageSize);

    const fs::path restored = root / "restored";
    pairHistory->Materialize(generations[0].pair, restored);
    EXPECT_TRUE(ReadText(restored / "META.IMG") + ReadText(restored / "SAMPLE.IMG") == first);
    pairHistory->Materialize(generations[1].pair, root / "restored-2");
    EXPECT_TRUE(ReadText(root / "restored-2" / "META.IMG") + ReadText(root / "restored-2" / "SAMPLE.IMG") ==
                second);
}

TEST_F(HistoryTest, TheOldestGenerationsGoFirstWhenEitherLimitIsReached)
{
    struct Case
    {
        int generations;
        std::uint64_t budget;
        bool editsData;
        std::vector<int> kept;
    };
    const std::uint64_t pairSize = SampleImage::SampleDataSize + 400;
    const Case cases[] = {
        {3, HistorySettings::DefaultBudget, false, {3, 4, 5}},
        {10, HistorySettings::DefaultBudget, false, {1, 2, 3, 4, 5}},
        // Each data edit makes new sample data: the head and two generations fit in three pairs' worth.
        {10, 3 * pairSize, true, {4, 5}},
        // The newest generation stays whatever its size.
        {10, 1, true, {5}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.generations) + " generations, budget " +
                     std::to_string(test.budget));
        const std::string name = "card-" + std::to_string(&test - cases);
        UseHistory(test.generations, test.budget);
        model->Clear();
        Save(name);
        for (int save = 0; save < 5; ++save)
        {
            test.editsData ? EditData(static_cast<std::uint8_t>(save + 1)) : EditRecords();
            Save(name);
        }
        const auto pairHistory = Open(name);
        EXPECT_EQ(Numbers(*pairHistory), test.kept);
        std::set<std::string> used{pairHistory->GetHead()->metaImage, pairHistory->GetHead()->sampleImage};
        for (const Generation& generation : pairHistory->GetGenerations())
        {
            used.insert({generation.pair.metaImage, generation.pair.sampleImage});
        }
        EXPECT_EQ(StoredContentCount(*pairHistory), used.size()) << "contents of dropped generations remain";
    }
}

TEST_F(HistoryTest, ACardMountedElsewhereKeepsItsHistory)
{
    Save("card");
    EditRecords();
    Save("card");
    const std::string saved = PairBytes("card");

    const fs::path oldFolder = Folder("card");
    mountPoint = "mnt/sd";
    fs::create_directories(Folder("card").parent_path());
    fs::rename(oldFolder, Folder("card"));
    const auto pairHistory = Open("card");
    ASSERT_EQ(Numbers(*pairHistory), (std::vector<int>{1}));
    EXPECT_TRUE(pairHistory->Examine(Folder("card")).HasSameContent(*pairHistory->GetHead()));
    EXPECT_TRUE(PairBytes("card") == saved);
}

TEST_F(HistoryTest, APairEditedByAnotherProgramIsNotTheHeadAndTheNextSaveKeepsBothPairs)
{
    Save("card");
    EditData(9);
    Save("card");
    const std::string saved = PairBytes("card");
    // Another program rewrites the sample data in place.
    {
        std::fstream file(Folder("card") / "SAMPLE.IMG", std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(10);
        file.put('\x55');
    }
    const std::string foreign = PairBytes("card");
    {
        const auto pairHistory = Open("card");
        EXPECT_FALSE(pairHistory->Examine(Folder("card")).HasSameContent(*pairHistory->GetHead()));
    }
    EditRecords();
    Save("card");
    const auto pairHistory = Open("card");
    ASSERT_EQ(Numbers(*pairHistory), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pairHistory->Find(2)->commandLine, PairHistory::AnotherProgram);
    const std::pair<int, const std::string*> expected[] = {{2, &saved}, {3, &foreign}};
    for (const auto& [number, bytes] : expected)
    {
        const fs::path kept = root / ("kept-" + std::to_string(number));
        pairHistory->Materialize(pairHistory->Find(number)->pair, kept);
        EXPECT_TRUE(ReadText(kept / "META.IMG") + ReadText(kept / "SAMPLE.IMG") == *bytes) << number;
    }
}

// Changes the file's first byte in place and puts its modification time back, as another program might;
// returns the file's status from before.
struct stat ChangeKeepingLengthAndTime(const fs::path& path)
{
    struct stat before
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &before), 0);
    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.put('\x55');
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return before;
}

// The cost a save avoids: a file as long as the one Velmora wrote and modified at the same moment is taken for
// that one without reading it (16 MiB of SAMPLE.IMG, and the META.IMG that the next save keeps); one written
// again, even at the same length, is read.
TEST_F(HistoryTest, AFileWithTheHeadsLengthAndModificationTimeIsNotReadAgain)
{
    Save("card");
    for (const char* name : {"META.IMG", "SAMPLE.IMG"})
    {
        SCOPED_TRACE(name);
        const auto digestOf = [name](const PairState& pair)
        { return std::string(name) == "META.IMG" ? pair.metaImage : pair.sampleImage; };
        // The history holds its lock while it is open, so each look opens it once.
        const auto isTakenForTheHead = [this, &digestOf]
        {
            const auto pairHistory = Open("card");
            return digestOf(pairHistory->Examine(Folder("card"))) == digestOf(*pairHistory->GetHead());
        };
        const fs::path path = Folder("card") / name;
        const struct stat before = ChangeKeepingLengthAndTime(path);
        EXPECT_TRUE(isTakenForTheHead());

        const struct timespec later[2] = {before.st_atim, {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
        EXPECT_FALSE(isTakenForTheHead());
    }
}

// A save of records alone leaves "SAMPLE.IMG" in place and records the digest the history has of it: the
// file is changed here behind the history's back, its length and modification time kept, and neither it
// nor the data in memory is read again for the new head.
TEST_F(HistoryTest, ARecordsOnlySaveKeepsTheDigestOfTheSampleImageItLeavesInPlace)
{
    Save("card");
    model->Load(stdext::from_utf8(Folder("card").string() + "/"));
    const fs::path sample = Folder("card") / "SAMPLE.IMG";
    const struct stat before = ChangeKeepingLengthAndTime(sample);
    const std::string head = Open("card")->GetHead()->sampleImage;
    const std::size_t contents = StoredContentCount(*Open("card"));

    EditRecords();
    Save("card");
    struct stat after
    {
    };
    ASSERT_EQ(::stat(sample.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    const auto pairHistory = Open("card");
    EXPECT_EQ(pairHistory->GetHead()->sampleImage, head);
    EXPECT_EQ(pairHistory->GetGenerations().back().pair.sampleImage, head);
    // Only the new "META.IMG" and the one it replaced are stored.
    EXPECT_EQ(StoredContentCount(*pairHistory), contents + 1);
}

TEST_F(HistoryTest, AHistoryThatCannotKeepThePairRefusesTheSaveAndLeavesThePair)
{
    Save("card");
    const std::string saved = PairBytes("card");
    fs::remove_all(root / "state");
    std::ofstream(root / "state") << "not a folder";
    EditRecords();
    try
    {
        Save("card");
        FAIL() << "the save went ahead";
    }
    catch (const Tarvenel::ComponentModel::PresentationComException& e)
    {
        EXPECT_NE(e.GetMessage().find(L"nothing was saved"), std::wstring::npos);
        EXPECT_NE(e.GetMessage().find(stdext::from_utf8((root / "state").string())), std::wstring::npos);
    }
    EXPECT_TRUE(PairBytes("card") == saved);
}

TEST_F(HistoryTest, NoGenerationIsKeptWhenTheHistoryIsOff)
{
    UseHistory(0, HistorySettings::DefaultBudget);
    Save("card");
    EditRecords();
    Save("card");
    EXPECT_FALSE(fs::exists(root / "state"));
}

} // namespace
} // namespace Velmora::Core::History::Testing
