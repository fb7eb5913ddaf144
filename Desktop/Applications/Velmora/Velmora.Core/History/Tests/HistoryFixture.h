#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "History/SaveHistory.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Multimedia/AudioBackend.h"

namespace Velmora::Core::History::Testing
{

namespace fs = std::filesystem;
using DataModels::MainDataModel;
using DataModels::SampleImage;

// A data model whose saves keep their history in a folder of the test, and whose pairs all lie on one
// filesystem, "uuid-CARD", mounted at the folder that `mountPoint` names: a test that moves the mount point
// moves the card.
class HistoryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-history-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        model = std::make_unique<MainDataModel>(Orbilex::Multimedia::AudioBackend::Virtual());
        UseHistory(HistorySettings::DefaultGenerations, HistorySettings::DefaultBudget);
    }
    void TearDown() override
    {
        model.reset();
        fs::remove_all(root);
    }

    void UseHistory(int generations, std::uint64_t budget)
    {
        history = std::make_shared<SaveHistory>(
            HistorySettings(root / "state", generations, budget),
            [this](const fs::path& folder) { return PairIdentity("uuid-CARD", root / mountPoint, folder); });
        model->SetSaveHistory(history);
    }

    fs::path Folder(const std::string& name) const { return root / mountPoint / name; }

    void Save(const std::string& name, const std::string& commandLine = "velmora test")
    {
        fs::create_directories(Folder(name));
        history->SetCommandLine(commandLine);
        model->Save(stdext::from_utf8(Folder(name).string() + "/"));
    }

    // A records-only edit: one more multisample.
    void EditRecords() { model->InsertMultisample(static_cast<int>(model->GetMultisamples().size())); }

    // A data edit: one more sample of `length` points of the value.
    void EditData(std::uint8_t value, std::uint32_t length = 1000)
    {
        SampleImage source;
        const std::vector<std::uint8_t> bytes(length, value);
        const SampleImage::Sample record(0, 0, false, false, false, 0, 0, 0, 0, 0, length - 1, 0, 0, 0, 0, 0,
                                         0, 0, 0, 2 * length, L"Test");
        source.InsertSample(record, bytes.begin(), bytes.end(), 0);
        model->Import(source, {}, {true});
    }

    std::unique_ptr<PairHistory> Open(const std::string& name) const { return history->Open(Folder(name)); }

    static std::string ReadFile(const fs::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    std::string PairBytes(const std::string& name) const
    {
        return ReadFile(Folder(name) / "META.IMG") + ReadFile(Folder(name) / "SAMPLE.IMG");
    }

    std::size_t StoredContentCount(const PairHistory& pairHistory) const
    {
        const auto entries = fs::directory_iterator(pairHistory.GetFolder() / "contents");
        return static_cast<std::size_t>(std::distance(fs::begin(entries), fs::end(entries)));
    }

    fs::path root;
    std::string mountPoint = "media/card";
    std::unique_ptr<MainDataModel> model;
    std::shared_ptr<SaveHistory> history;
};

} // namespace Velmora::Core::History::Testing
