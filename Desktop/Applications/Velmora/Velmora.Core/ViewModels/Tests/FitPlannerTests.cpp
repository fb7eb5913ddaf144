/*
 * Checks the planner against real WAVE files and an opened pair with a set amount of free sample
 * memory. Each test writes its tones to the test folder, reads them back into plan files, builds a
 * FitPlanner from them and the main window's view model, and then examines the rows and the plan.
 * The pair has to be opened first, since it sets the memory that the plan is measured against.
 */
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "TestSupport/ToneFile.h"
#include "ViewModels/FitPlanner.h"
#include "ViewModels/Tests/MainWindowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

class FitPlannerTests : public MainWindowTest
{
protected:
    // Opens a pair with this many bytes of sample memory free.
    void OpenPairWithFree(std::uint32_t freeByteCount)
    {
        const std::wstring pair = folder.WidePath("pair");
        std::filesystem::create_directory(folder.Path("pair"));
        // Filling all of DataAreaSize but freeByteCount leaves exactly that much: for 500, the
        // data ends 500 bytes short of the whole area.
        WriteImage(pair, {SampleImage::DataAreaSize - freeByteCount}, {});
        shell.ChooseFolder(pair);
        Execute(viewModel.GetOpenCommand());
    }
};

struct Tone
{
    const char* name;
    std::size_t points;
    int rate;
};

// The tones lose nothing at any rate of the ladder, so the memory alone decides: 500 bytes are free.
TEST_F(FitPlannerTests, PlansTheRatesOfASetThatNeedsItCannotFitOrFitsAsItIs)
{
    // A point takes one byte here. At 44.1 kHz the first set would need 551 + 50 = 601 bytes, over
    // the 500 free; at 32 kHz it needs 400 + 50 = 450 and fits. plannedRates lists only files
    // whose rate changes, so the other two sets leave it empty.
    const struct
    {
        const char* name;
        std::vector<Tone> tones;
        std::vector<double> rates;
        std::vector<std::uint64_t> byteCounts;
        std::map<std::string, double> plannedRates;
        std::uint64_t missingByteCount;
    } cases[] = {
        // 600 points at 48 kHz take 551 at 44.1 kHz and 400 at 32 kHz; the short file keeps its rate.
        {"needs it",
         {{"long.wav", 600, 48000}, {"short.wav", 50, 48000}},
         {32000.0, 48000.0},
         {400, 50},
         {{"long.wav", 32000.0}},
         0},
        // 1,000 points at 16 kHz, the lowest rate.
        {"cannot fit", {{"long.wav", 1000, 16000}}, {16000.0}, {1000}, {}, 500},
        {"fits as is",
         {{"high.wav", 200, 96000}, {"low.wav", 100, 22050}},
         {96000.0, 22050.0},
         {200, 100},
         {},
         0},
    };
    OpenPairWithFree(500);
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        std::vector<Tools::WaveFileInfo> infos;
        std::vector<Tools::ImportPlan::File> planFiles;
        for (const Tone& tone : testCase.tones)
        {
            TestSupport::ToneFile::Write(folder.Path(tone.name), tone.points, tone.rate);
            // infos and planFiles grow together, so a tone, its info, its plan file and its row
            // share one index.
            planFiles.push_back(infos.emplace_back(folder.WidePath(tone.name)).GetImportPlanFile());
        }
        const FitPlanner planner(viewModel, infos, planFiles, {});
        ASSERT_EQ(planner.GetRows().size(), testCase.tones.size());
        for (std::size_t i = 0; i < testCase.tones.size(); ++i)
        {
            const FitPlanner::Row& row = planner.GetRows()[i];
            EXPECT_EQ(row.samplingRate, testCase.rates[i]) << i;
            EXPECT_EQ(row.byteCount, testCase.byteCounts[i]) << i;
            // Resampling keeps the duration: 600 / 48000 and 400 / 32000 are both 0.0125 seconds.
            EXPECT_NEAR(row.seconds, static_cast<double>(testCase.tones[i].points) / testCase.tones[i].rate,
                        0.002);
            EXPECT_TRUE(row.problem.empty());
        }
        std::map<std::string, double> planned;
        for (const auto& [path, rate] : planner.GetPlannedRates())
        {
            // Paths are cut to file names so that the expected maps need not know the test folder.
            planned[stdext::to_utf8(stdext::extract_file_name(path))] = rate;
        }
        EXPECT_EQ(planned, testCase.plannedRates);
        EXPECT_EQ(planner.GetFit().GetMissingByteCount(), testCase.missingByteCount);
        EXPECT_EQ(planner.GetPlan().Fits(), testCase.missingByteCount == 0);
    }
}

// A file that cannot be read keeps its place and its problem, without a rate; the others are planned.
TEST_F(FitPlannerTests, AFileThatCannotBeReadIsShownWithItsProblem)
{
    OpenPairWithFree(500);
    TestSupport::ToneFile::Write(folder.Path("tone.wav"), 100, 48000);
    const Tools::WaveFileInfo info(folder.WidePath("tone.wav"));
    const FitPlanner planner(
        viewModel, {info},
        {{folder.WidePath("gone.wav"), 0, 0, L"cannot be opened"}, info.GetImportPlanFile()}, {});
    ASSERT_EQ(planner.GetRows().size(), 2u);
    EXPECT_EQ(planner.GetRows()[0].samplingRate, std::nullopt);
    EXPECT_EQ(planner.GetRows()[0].problem, L"cannot be opened");
    EXPECT_EQ(planner.GetRows()[1].samplingRate, 48000.0);
    EXPECT_EQ(planner.GetRows()[1].lossDecibels, std::nullopt);
    // One unreadable file is enough to keep the plan from fitting, though the tone's 100 bytes are
    // well under the 500 free.
    EXPECT_FALSE(planner.GetPlan().Fits());
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
