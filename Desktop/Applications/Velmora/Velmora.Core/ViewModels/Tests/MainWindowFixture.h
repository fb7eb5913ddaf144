#pragma once

#include <algorithm>
#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "DataModels/MainDataModel.h"
#include "DataModels/SampleImage.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"
#include "TestSupport/TemporaryFolder.h"
#include "ViewModels/EmphasisFilterWindowViewModel.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "ViewModels/Tests/TestShell.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Core::ViewModels::Testing
{

using DataModels::SampleImage;
using Tarvenel::Windows::Interactivity::MessageBoxResult;

// Writes a pair into the folder: one sample per length, named "Sample k", then one multisample per entry,
// named "Multisample m", whose indices play the listed samples, in order, with rising top keys.
inline void WriteImage(const std::wstring& folder, const std::vector<std::uint32_t>& sampleLengths,
                       const std::vector<std::vector<int>>& multisampleSampleIds)
{
    SampleImage image;
    for (int s = 0; s < static_cast<int>(sampleLengths.size()); ++s)
    {
        const std::uint32_t length = sampleLengths[s];
        std::vector<std::uint8_t> data(length);
        for (std::uint32_t i = 0; i < length; ++i)
        {
            data[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::uint32_t>(s));
        }
        const SampleImage::Sample record(0, 0, false, false, false, 0, 0, 0, 0, 0, length - 1, 0, 0, 0, 0, 0,
                                         0, 0, 0, 2 * length, L"Sample " + std::to_wstring(s));
        image.InsertSample(record, data.begin(), data.end(), s);
    }
    for (int m = 0; m < static_cast<int>(multisampleSampleIds.size()); ++m)
    {
        image.InsertMultisample(m);
        image.GetMultisamples()[m]->SetName(L"Multisample " + std::to_wstring(m));
        for (int j = 0; j < static_cast<int>(multisampleSampleIds[m].size()); ++j)
        {
            image.InsertIndex(m, j);
            image.GetIndices()[image.GetMultisamples()[m]->GetStartIndex() + j]->SetSampleId(
                multisampleSampleIds[m][j]);
        }
    }
    image.Save(folder);
}

// What reached the shell from a command: the message and the result code, 0 when it has none.
struct ShellError
{
    std::wstring message;
    Orbilex::Core::HRESULT resultCode = 0;
};

template <class Action> ShellError CatchShellError(Action action)
{
    try
    {
        action();
    }
    catch (const Tarvenel::ComponentModel::PresentationComException& e)
    {
        return {e.GetMessage(), e.GetResultCode()};
    }
    catch (const Tarvenel::ComponentModel::PresentationException& e)
    {
        return {e.GetMessage()};
    }
    ADD_FAILURE() << "the command raised no error for the shell";
    return {};
}

// A main window view model driven by a scripted shell, with a folder for the files a test writes.
class MainWindowTest : public ::testing::Test
{
protected:
    static void Execute(Tarvenel::Windows::Input::ICommand& command) { command.Execute(std::any()); }

    // The user accepts the emphasis-filter window as it is shown.
    static void AcceptFilter(ShowEmphasisFilterWindowRequestConfirmation& context)
    {
        context.SetConfirmed(true);
    }

    // The user picks the files and accepts the emphasis-filter window for each.
    void AppendWaveFiles(const std::vector<std::wstring>& fileNames)
    {
        shell.ChooseFilesToOpen(fileNames);
        for (std::size_t i = 0; i < fileNames.size(); ++i)
        {
            shell.emphasisFilterWindows.Then(AcceptFilter);
        }
        Execute(viewModel.GetAppendSampleCommand());
    }

    void AppendMultisamples(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Execute(viewModel.GetAppendMultisampleCommand());
        }
    }

    // Appends an index to the multisample row for each sample id, playing that sample.
    void AppendIndices(MultisampleViewModel& row, const std::vector<int>& sampleIds)
    {
        for (const int sampleId : sampleIds)
        {
            Execute(row.GetAppendIndexCommand());
            row.GetIndices()[row.GetIndices().GetCount() - 1]->SetSampleId(sampleId);
        }
    }

    std::shared_ptr<MultisampleViewModel> Multisample(int number)
    {
        return viewModel.GetMultisamples()[number];
    }
    std::shared_ptr<SampleViewModel> Sample(int number) { return viewModel.GetSamples()[number]; }

    std::vector<std::wstring> SampleNames()
    {
        return {viewModel.GetSampleNames().begin(), viewModel.GetSampleNames().end()};
    }
    std::vector<std::wstring> SampleRowNames()
    {
        std::vector<std::wstring> names;
        for (const auto& row : viewModel.GetSamples())
        {
            names.push_back(row->GetName());
        }
        return names;
    }
    std::vector<std::wstring> MultisampleRowNames()
    {
        std::vector<std::wstring> names;
        for (const auto& row : viewModel.GetMultisamples())
        {
            names.push_back(row->GetName());
        }
        return names;
    }

    // The invariant after every command: row k holds record k of each list and SampleNames follows the
    // sample rows.
    void ExpectRowsMatchRecords()
    {
        DataModels::MainDataModel& model = viewModel.GetMainDataModel();
        ASSERT_EQ(viewModel.GetMultisamples().GetCount(), static_cast<int>(model.GetMultisamples().size()));
        for (int k = 0; k < viewModel.GetMultisamples().GetCount(); ++k)
        {
            EXPECT_EQ(Multisample(k)->GetNumber(), k);
            EXPECT_EQ(Multisample(k)->GetStartIndex(), model.GetMultisamples()[k]->GetStartIndex()) << k;
            EXPECT_EQ(Multisample(k)->GetName(), TrimmedRecordName(*model.GetMultisamples()[k])) << k;
        }
        ASSERT_EQ(viewModel.GetSamples().GetCount(), static_cast<int>(model.GetSamples().size()));
        ASSERT_EQ(viewModel.GetSampleNames().GetCount(), viewModel.GetSamples().GetCount() + 1);
        EXPECT_EQ(viewModel.GetSampleNames()[0], L"No Sample");
        for (int k = 0; k < viewModel.GetSamples().GetCount(); ++k)
        {
            EXPECT_EQ(Sample(k)->GetNumber(), k);
            EXPECT_EQ(Sample(k)->GetBufferAddress(), model.GetSamples()[k]->GetBufferAddress()) << k;
            EXPECT_EQ(Sample(k)->GetName(), TrimmedRecordName(*model.GetSamples()[k])) << k;
            EXPECT_EQ(viewModel.GetSampleNames()[k + 1], Sample(k)->GetName()) << k;
        }
    }

    // The property names in the announcements, for edits whose rows announce more than a test looks at.
    static std::vector<Announcement> Only(const std::vector<Announcement>& announcements,
                                          const std::vector<std::wstring>& propertyNames)
    {
        std::vector<Announcement> kept;
        std::copy_if(announcements.begin(), announcements.end(), std::back_inserter(kept),
                     [&](const auto& a) {
                         return std::find(propertyNames.begin(), propertyNames.end(), a.propertyName) !=
                                propertyNames.end();
                     });
        return kept;
    }

    // The name as rows show it (TrimmedNameTests checks that).
    template <class Record> static std::wstring TrimmedRecordName(const Record& record)
    {
        return TrimName(record.GetName());
    }

    // A copy of a WAVE file of the corpus, which other tools wrote, in the test's own folder, where the test
    // may change or remove it.
    std::wstring CopyCorpusFile(const std::string& name) const
    {
        std::filesystem::copy_file(std::filesystem::path(VELMORA_WAV_CORPUS_DIR) / name, folder.Path(name));
        return folder.WidePath(name);
    }

    TestSupport::TemporaryFolder folder;
    // Mono 16-bit at 32,000 Hz, mono 32-bit float at 48,000 Hz, and stereo 24-bit at 44,100 Hz.
    const std::wstring MonoFile = CopyCorpusFile("pywave-s16-mono-32000.wav");
    const std::wstring OtherMonoFile = CopyCorpusFile("sf-f32-mono-peak-48000.wav");
    const std::wstring StereoFile = CopyCorpusFile("pywave-s24-stereo-44100.wav");
    // No bytes at all: reading its sampling rate fails.
    const std::wstring EmptyFile = CopyCorpusFile("hand-empty.wav");
    // On the virtual endpoints, so that the tests need no sound card and playback runs on a render thread
    // as it would on a real device.
    MainWindowViewModel viewModel{Orbilex::Multimedia::AudioBackend::Virtual()};
    TestShell shell{viewModel};
};

} // namespace Velmora::Core::ViewModels::Testing
