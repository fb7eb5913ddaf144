#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Orbilex/Core/TextHelpers.h"
#include "Tools/SaveLeftovers.h"

namespace Velmora::Core::Tools
{
namespace
{

namespace fs = std::filesystem;

class SaveLeftoversTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-leftovers-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    void Create(const std::vector<std::string>& names) const
    {
        for (const auto& name : names)
        {
            std::ofstream(folder / name) << "x";
        }
    }
    SaveLeftovers Look() const { return SaveLeftovers(stdext::from_utf8(folder.string())); }

    fs::path folder;
};

struct Case
{
    std::vector<std::string> files;
    SaveLeftovers::State state;
    // A word the advice must hold.
    const wchar_t* advice;
    bool isSaveRefused;
};

TEST_F(SaveLeftoversTest, TellsEachStateOfAnInterruptedSave)
{
    using State = SaveLeftovers::State;
    const Case cases[] = {
        {{"META.IMG", "SAMPLE.IMG"}, State::Clean, L"", false},
        {{"META.IMG", "SAMPLE.IMG", "META.IMG.velmora-new"},
         State::Writing,
         L"rm -f META.IMG.velmora-new",
         false},
        {{"META.IMG", "SAMPLE.IMG", "META.IMG.velmora-new", "META.IMG.velmora-backup",
          "SAMPLE.IMG.velmora-backup"},
         State::Replacing,
         L"mv META.IMG.velmora-backup META.IMG; mv SAMPLE.IMG.velmora-backup SAMPLE.IMG",
         true},
        {{"META.IMG", "SAMPLE.IMG", "META.IMG.velmora-backup", "SAMPLE.IMG.velmora-backup"},
         State::Discarding,
         L"rm -f META.IMG.velmora-backup SAMPLE.IMG.velmora-backup",
         true},
    };
    for (const Case& test : cases)
    {
        fs::remove_all(folder);
        fs::create_directory(folder);
        Create(test.files);
        const SaveLeftovers leftovers = Look();
        EXPECT_EQ(leftovers.GetState(), test.state) << test.files.size();
        EXPECT_NE(leftovers.Describe().find(test.advice), std::wstring::npos)
            << stdext::to_utf8(leftovers.Describe());
        EXPECT_EQ(leftovers.GetFileNames().size(), test.files.size() - 2);
        EXPECT_EQ(leftovers.IsSaveRefused(), test.isSaveRefused) << test.files.size();
    }
    Create({"META.IMG.velmora-backup", "SAMPLE.IMG.velmora-new"});
    EXPECT_EQ(Look().ListFileNames(),
              L"META.IMG.velmora-backup, SAMPLE.IMG.velmora-backup, SAMPLE.IMG.velmora-new");
}

TEST_F(SaveLeftoversTest, AMissingFolderHasNone)
{
    EXPECT_EQ(SaveLeftovers(stdext::from_utf8((folder / "absent").string())).GetState(),
              SaveLeftovers::State::Clean);
    EXPECT_TRUE(Look().Describe().empty());
}

} // namespace
} // namespace Velmora::Core::Tools
