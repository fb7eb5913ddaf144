#include "CliTest.h"

#include <cstdlib>

#include "TestSupport/CommandOutput.h"

namespace Velmora::Cli::Testing
{
namespace
{

using TestSupport::CommandOutput;

class ExportTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        if (std::system("command -v sox > /dev/null 2>&1 && command -v soxi > /dev/null 2>&1") != 0)
        {
            GTEST_SKIP() << "sox and soxi (from the sox package) are not installed";
        }
    }

    // What soxi says of a file of the test's folder, with the option that asks for one property.
    std::string Soxi(const std::string& option, const std::string& name) const
    {
        return CommandOutput("soxi " + option + " '" + (folder / name).string() + "' 2>&1");
    }
};

TEST_F(ExportTest, EachBitDepthIsWhatAnotherToolReads)
{
    MakeLeadPair();
    const struct
    {
        const char* bits;
        const char* encoding;
        const char* width;
    } cases[] = {{"16", "Signed Integer PCM\n", "16\n"},
                 {"24", "Signed Integer PCM\n", "24\n"},
                 {"32f", "Floating Point PCM\n", "32\n"}};
    for (const auto& c : cases)
    {
        Succeed({"export", "pair", "0", "out.wav", "--bits", c.bits});
        EXPECT_EQ(Soxi("-e", "out.wav"), c.encoding) << c.bits;
        EXPECT_EQ(Soxi("-b", "out.wav"), c.width) << c.bits;
        EXPECT_EQ(Soxi("-s", "out.wav"), "2400\n") << c.bits;
        EXPECT_EQ(Soxi("-r", "out.wav"), "48000\n") << c.bits;
    }
    const RunResult refused = Run({"export", "pair", "0", "out.wav", "--bits", "8"});
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_NE(refused.errors.find("--bits"), std::string::npos) << refused.errors;
}

} // namespace
} // namespace Velmora::Cli::Testing
