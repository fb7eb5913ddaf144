#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/ComException.h"
#include "ViewModels/Tests/MainWindowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{

// Builds an image pair in memory for the row tests, with sample data of known sign.
class RowImage
{
public:
    // A sample whose points are the values, stored without emphasis, placed after the samples added before.
    // Loop and offsets start at the first point; the buffer size is twice the points unless given.
    void AddSample(const std::vector<float>& values, const std::wstring& name, std::uint32_t bufferSize = 0)
    {
        std::vector<std::uint8_t> bytes(values.size());
        image.EncodeSampleData(0, 0, values.begin(), values.end(), bytes.begin());
        const auto last = static_cast<std::uint32_t>(values.size() - 1);
        const SampleImage::Sample record(0, 0, false, false, false, 0, 0, 0, 0, 0, last, 0, 0, 0, 0, 0, 0, 0,
                                         0, bufferSize != 0 ? bufferSize : 2 * (last + 1), name);
        image.InsertSample(record, bytes.begin(), bytes.end(), static_cast<int>(image.GetSamples().size()));
    }

    // A multisample with one index per sample id, top keys rising.
    void AddMultisample(const std::wstring& name, const std::vector<int>& sampleIds)
    {
        const auto position = static_cast<int>(image.GetMultisamples().size());
        image.InsertMultisample(position);
        image.GetMultisamples()[position]->SetName(name);
        for (std::size_t j = 0; j < sampleIds.size(); ++j)
        {
            image.InsertIndex(position, static_cast<int>(j));
            image.GetIndices()[image.GetMultisamples()[position]->GetStartIndex() + j]->SetSampleId(
                sampleIds[j]);
        }
    }

    SampleImage& Get() { return image; }

private:
    SampleImage image;
};

// The error a record gives, as the shell receives it: E_INVALIDARG for a value outside its range, E_FAIL for
// one refused by the validation check.
inline ShellError RecordError(Orbilex::Core::HRESULT resultCode)
{
    return {Orbilex::Core::ComException(resultCode, L"", 0).GetDescription(), resultCode};
}

// Row tests open their image through the main window, as the shell would, so that every row is made and
// listened to by the main window view model.
class RowTest : public MainWindowTest
{
protected:
    void Open(RowImage& image)
    {
        image.Get().Save(folder.WidePath());
        shell.ChooseFolder(folder.WidePath());
        Execute(viewModel.GetOpenCommand());
        ASSERT_EQ(viewModel.GetMultisamples().GetCount(),
                  static_cast<int>(image.Get().GetMultisamples().size()));
        ASSERT_EQ(viewModel.GetSamples().GetCount(), static_cast<int>(image.Get().GetSamples().size()));
    }
};

// Lets the fields named Unknown be edited for one test; the switch is class-wide, so it is put back.
class UnknownFieldsEnabled
{
public:
    explicit UnknownFieldsEnabled(MainWindowViewModel& viewModel) : viewModel(viewModel)
    {
        viewModel.SetAreUnknownFieldsEnabled(true);
    }
    UnknownFieldsEnabled(const UnknownFieldsEnabled&) = delete;
    UnknownFieldsEnabled& operator=(const UnknownFieldsEnabled&) = delete;
    ~UnknownFieldsEnabled() { viewModel.SetAreUnknownFieldsEnabled(false); }

private:
    MainWindowViewModel& viewModel;
};

// One field of a row under the record-setter pattern: writing the value held, a value the record refuses,
// and a new value the record accepts. Values are compared as text.
template <class Row> struct FieldCase
{
    std::wstring propertyName;
    std::function<std::wstring(Row&)> read;
    std::function<void(Row&)> writeHeld;
    std::function<void(Row&)> writeRefused;
    Orbilex::Core::HRESULT refusedCode;
    std::function<void(Row&)> writeNew;
    std::wstring newValue;
};

// Runs each case on the row: only the accepted new value changes the field, marks the document modified and
// announces the property, once; a refusal reaches the shell with the record's description and result code.
template <class Row>
void ExpectRecordSetterPattern(MainWindowViewModel& viewModel, TestShell& shell, Row& row,
                               const std::wstring& label, const std::vector<FieldCase<Row>>& cases)
{
    for (const FieldCase<Row>& field : cases)
    {
        SCOPED_TRACE(testing::Message() << stdext::to_utf8(field.propertyName));
        viewModel.SetIsModified(false);
        shell.TakeAnnouncements();
        const std::wstring held = field.read(row);

        field.writeHeld(row);
        EXPECT_TRUE(shell.TakeAnnouncements().empty());
        EXPECT_FALSE(viewModel.IsModified());

        if (field.writeRefused)
        {
            const ShellError error = CatchShellError([&] { field.writeRefused(row); });
            const ShellError expected = RecordError(field.refusedCode);
            EXPECT_EQ(error.message, expected.message);
            EXPECT_EQ(error.resultCode, expected.resultCode);
            EXPECT_EQ(field.read(row), held);
            EXPECT_TRUE(shell.TakeAnnouncements().empty());
            EXPECT_FALSE(viewModel.IsModified());
        }

        field.writeNew(row);
        EXPECT_EQ(field.read(row), field.newValue);
        EXPECT_TRUE(viewModel.IsModified());
        EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{label, field.propertyName}}));
    }
}

} // namespace Velmora::Core::ViewModels::Testing
