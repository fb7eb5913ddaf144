#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "DataModels/Tests/MainDataModelTestSupport.h"
#include "History/SaveHistory.h"
#include "Orbilex/Core/TextHelpers.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/TemporaryFolder.h"

namespace Velmora::Core::History::Testing
{

namespace fs = std::filesystem;
using DataModels::MainDataModel;
using DataModels::SampleImage;
using TestSupport::ReadText;

// A data model whose saves keep their history in a folder of the test, and whose pairs all lie on one
// filesystem, "uuid-CARD", mounted at the folder that `mountPoint` names: a test that moves the mount point
// moves the card.
class HistoryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model = DataModels::Testing::MakeMainDataModel();
        UseHistory(HistorySettings::DefaultGenerations, HistorySettings::DefaultBudget);
    }
    void TearDown() override { model.reset(); }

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
        DataModels::Testing::AppendSample(source, std::vector<std::uint8_t>(length, value));
        model->Import(source, {}, {true});
    }

    std::unique_ptr<PairHistory> Open(const std::string& name) const { return history->Open(Folder(name)); }

    std::string PairBytes(const std::string& name) const
    {
        return ReadText(Folder(name) / "META.IMG") + ReadText(Folder(name) / "SAMPLE.IMG");
    }

    std::size_t StoredContentCount(const PairHistory& pairHistory) const
    {
        const auto entries = fs::directory_iterator(pairHistory.GetFolder() / "contents");
        return static_cast<std::size_t>(std::distance(fs::begin(entries), fs::end(entries)));
    }

    TestSupport::TemporaryFolder temporaryFolder;
    const fs::path root = temporaryFolder.Path();
    std::string mountPoint = "media/card";
    std::unique_ptr<MainDataModel> model;
    std::shared_ptr<SaveHistory> history;
};

} // namespace Velmora::Core::History::Testing
