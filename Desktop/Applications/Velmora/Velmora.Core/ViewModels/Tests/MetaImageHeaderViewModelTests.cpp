/*
 * Checks the row that presents the image's header: its identifiers, its two unknown fields and its
 * counts. The fixture watches the row for announcements, and the tests compare what a setter
 * stores, announces and marks as modified. Writes are refused until the class-wide switch for
 * unknown fields is on, so the tests that expect a write to succeed hold an UnknownFieldsEnabled
 * for their whole body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Orbilex/Core/ResultCodes.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/Tests/RowFixture.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

using Orbilex::Core::E_FAIL;

class MetaImageHeaderViewModelTests : public RowTest
{
protected:
    void SetUp() override { shell.Watch(header, L"Header"); }

    // Bound while the fixture is constructed, after the base class has made viewModel and before
    // SetUp watches it.
    MetaImageHeaderViewModel& header = viewModel.GetMetaImageHeader();
};

TEST_F(MetaImageHeaderViewModelTests, AFreshImageShowsTheStandardIdentifiersAndNoRecords)
{
    EXPECT_EQ(header.GetMakerId(), L"KORG");
    EXPECT_EQ(header.GetFormatId(), L"0001");
    EXPECT_EQ(header.GetUnknown1(), 0u);
    EXPECT_EQ(header.GetUnknown2(), 0u);
    EXPECT_EQ(header.GetMultisampleCount(), 0u);
    EXPECT_EQ(header.GetIndexCount(), 0u);
    EXPECT_EQ(header.GetSampleCount(), 0u);
}

TEST_F(MetaImageHeaderViewModelTests, OnceEditableTheUnknownFieldsFollowTheRecordSetterPattern)
{
    using Field = FieldCase<MetaImageHeaderViewModel>;
    const UnknownFieldsEnabled unknownFields(viewModel);
    // Each case lists the field, its reader, a write of the value already held, a refused write
    // with its error code, and a new value with the text it must read back as. Neither field has a
    // refused value, hence {} and 0. 4000000000 lies above the largest signed 32-bit number, so it
    // shows that the field is unsigned throughout.
    const std::vector<Field> cases{
        {L"Unknown1",
         [](auto& h) { return std::to_wstring(h.GetUnknown1()); },
         [](auto& h) { h.SetUnknown1(0); },
         {},
         0,
         [](auto& h) { h.SetUnknown1(4000000000u); },
         L"4000000000"},
        {L"Unknown2",
         [](auto& h) { return std::to_wstring(h.GetUnknown2()); },
         [](auto& h) { h.SetUnknown2(0); },
         {},
         0,
         [](auto& h) { h.SetUnknown2(7); },
         L"7"},
    };
    ExpectRecordSetterPattern(viewModel, shell, header, L"Header", cases);
}

TEST_F(MetaImageHeaderViewModelTests, TheValidationCheckRefusesOtherIdentifiersAndEveryUnknownField)
{
    struct Case
    {
        const char* what;
        std::function<void()> write;
    };
    // The third case writes 0, the value already held, and is refused all the same: the check
    // comes before the comparison with the old value.
    const std::vector<Case> cases{
        {"maker", [&] { header.SetMakerId(L"ABCD"); }},
        {"format", [&] { header.SetFormatId(L"0002"); }},
        {"unknown 1 held", [&] { header.SetUnknown1(0); }},
        {"unknown 2", [&] { header.SetUnknown2(1); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ShellError error = CatchShellError(c.write);
        EXPECT_EQ(error.message, RecordError(E_FAIL).message);
        EXPECT_EQ(error.resultCode, E_FAIL);
    }
    EXPECT_EQ(header.GetMakerId(), L"KORG");
    EXPECT_EQ(header.GetFormatId(), L"0001");
    EXPECT_TRUE(shell.TakeAnnouncements().empty());
    EXPECT_FALSE(viewModel.IsModified());
}

TEST_F(MetaImageHeaderViewModelTests, IdentifiersArePaddedWithBlanksOrCutToFourCharacters)
{
    const UnknownFieldsEnabled unknownFields(viewModel);
    struct Case
    {
        const wchar_t* written;
        const wchar_t* read;
        bool announced;
    };
    // The order matters. "KORGX" is cut to the value already held, so it is silent; the final
    // "KORG" is announced only because the case before it left another identifier in place.
    const std::vector<Case> cases{
        {L"KORGX", L"KORG", false}, {L"AB", L"AB  ", true},
        {L"", L"    ", true},       {L"\u00C9t\u00E9s", L"\u00C9t\u00E9s", true},
        {L"KORG", L"KORG", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(stdext::to_utf8(c.written));
        // Cleared for each case, or the flag set by an earlier write would hide a silent one.
        viewModel.SetIsModified(false);
        header.SetMakerId(c.written);
        EXPECT_EQ(header.GetMakerId(), c.read);
        EXPECT_EQ(viewModel.IsModified(), c.announced);
        const std::vector<Announcement> expected =
            c.announced ? std::vector<Announcement>{{L"Header", L"MakerId"}} : std::vector<Announcement>{};
        EXPECT_EQ(shell.TakeAnnouncements(), expected);
    }
    header.SetFormatId(L"01");
    EXPECT_EQ(header.GetFormatId(), L"01  ");
    // The first character sits in the lowest byte: 0x30 is '0', 0x31 is '1', and the two 0x20 are
    // the blanks added as padding.
    EXPECT_EQ(viewModel.GetMainDataModel().GetMetaImageHeader().GetFormatId(), 0x20203130u);
    EXPECT_EQ(shell.TakeAnnouncements(), (std::vector<Announcement>{{L"Header", L"FormatId"}}));
}

TEST_F(MetaImageHeaderViewModelTests, AnIdentifierEndsAtItsFirstZeroByte)
{
    const UnknownFieldsEnabled unknownFields(viewModel);
    // Written straight into the record, because the row's setter pads with blanks and so would
    // leave no zero byte. The bytes from the lowest up are 'A', 'B' and two zeros.
    viewModel.GetMainDataModel().GetMetaImageHeader().SetMakerId(0x00004241);
    EXPECT_EQ(header.GetMakerId(), L"AB");
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
