#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport/FileBytes.h"
#include "TestSupport/ProgramRunner.h"
#include "TestSupport/TemporaryFolder.h"

namespace Velmora::Cli::Testing
{

namespace fs = std::filesystem;
using Json = nlohmann::json;
using TestSupport::ReadText;
using TestSupport::RunResult;
using TestSupport::WriteText;

// A test that runs the built velmora program in a folder of its own, removed afterwards, with a pair "pair"
// made by the test when it needs one.
class CliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = std::make_unique<TestSupport::ProgramRunner>(VELMORA_PROGRAM, folder);
        // The virtual audio devices keep the program off the sound card unless a test chooses otherwise.
        program->SetEnvironment("VELMORA_AUDIO", "virtual");
        // Saves keep their history in the test's folder, never in the home folder of whoever runs the tests.
        program->SetEnvironment("XDG_STATE_HOME", (folder / "state").string());
        program->SetEnvironment("XDG_CONFIG_HOME", (folder / "config").string());
    }

    RunResult Run(const std::vector<std::string>& arguments, const std::string& input = {}) const
    {
        return program->Run(arguments, input);
    }

    // Runs a command that must succeed and returns its standard output.
    std::string Succeed(const std::vector<std::string>& arguments) const
    {
        const RunResult result = Run(arguments);
        EXPECT_EQ(result.exitStatus, 0) << Describe(arguments) << "\n" << result.errors;
        return result.output;
    }
    Json SucceedJson(std::vector<std::string> arguments) const
    {
        arguments.emplace_back("--json");
        return Json::parse(Succeed(arguments));
    }

    // A copy of a corpus file in the test's folder, where the test may change or remove it.
    std::string Corpus(const std::string& name) const
    {
        const fs::path copy = folder / "corpus" / name;
        if (!fs::exists(copy))
        {
            fs::create_directories(copy.parent_path());
            fs::copy_file(fs::path(VELMORA_WAV_CORPUS_DIR) / name, copy);
        }
        return copy.string();
    }

    // A corpus file under another name in the test's folder, for key names in file names.
    std::string CopyCorpus(const std::string& name, const std::string& newName) const
    {
        fs::copy_file(fs::path(VELMORA_WAV_CORPUS_DIR) / name, folder / newName);
        return (folder / newName).string();
    }

    // "pair" with the corpus files added.
    void MakePair(const std::vector<std::string>& files, const std::vector<std::string>& options = {}) const
    {
        Succeed({"new", "pair"});
        std::vector<std::string> arguments{"add-wav", "pair"};
        arguments.insert(arguments.end(), files.begin(), files.end());
        arguments.insert(arguments.end(), options.begin(), options.end());
        Succeed(arguments);
    }

    // "pair" with multisample Lead playing sample 0 (48 kHz, C4, 2,400 points) and sample 1 (44.1 kHz, C5).
    void MakeLeadPair() const
    {
        MakePair({CopyCorpus("sox-s16-mono-48000.wav", "Lead C4.wav"),
                  CopyCorpus("sox-s16-mono-44100.wav", "Lead C5.wav")},
                 {"--multisample", "Lead"});
    }

    // A pair whose one sample fills the sample memory up to its last free bytes.
    void MakeNearlyFullPair(const std::string& pair, std::uint32_t freeByteCount = 211) const
    {
        std::string meta = "KORG0001" + std::string(16, '\0') + std::string("\x01\0\0\0", 4);
        // The name fills the record's last 24 bytes.
        std::string sample(68, '\0');
        const auto putWord = [&sample](std::size_t offset, std::uint32_t value)
        {
            for (int byte = 0; byte < 4; ++byte)
            {
                sample[offset + byte] = static_cast<char>((value >> (8 * byte)) & 0xFF);
            }
        };
        sample[3] = 0x13;
        putWord(8, 0x83000000);
        for (std::size_t offset = 12; offset < 60; offset += 4)
        {
            putWord(offset, 0x03000000);
        }
        putWord(20, 0x03000000 | (16'777'211 - freeByteCount));
        meta += sample + "Full" + std::string(20, ' ');
        fs::create_directories(folder / pair);
        WriteText(folder / pair / "META.IMG", meta);
        WriteText(folder / pair / "SAMPLE.IMG",
                  std::string(16'777'212, '\0') + std::string("\x08\0\0\x01", 4));
    }

    // Both files of the pair, for comparing before and after.
    std::string PairBytes(const std::string& pair = "pair") const
    {
        return ReadText(folder / pair / "META.IMG") + ReadText(folder / pair / "SAMPLE.IMG");
    }

    static std::string Describe(const std::vector<std::string>& arguments)
    {
        std::string text = "velmora";
        for (const auto& argument : arguments)
        {
            text += " " + argument;
        }
        return text;
    }

    TestSupport::TemporaryFolder temporaryFolder;
    const fs::path folder = temporaryFolder.Path();
    std::unique_ptr<TestSupport::ProgramRunner> program;
};

} // namespace Velmora::Cli::Testing
