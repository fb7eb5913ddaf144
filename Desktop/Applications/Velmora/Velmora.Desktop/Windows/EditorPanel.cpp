/*
 * Builds a tab widget of four forms: the header, and the selected multisample, key zone and
 * sample. Record fields go through AddRecordField, which reads the field's entry in its row type's
 * table and picks the editor, range, access and preview from it; getters and setters are lambdas
 * that receive the row when called. The constructor creates the forms, declares their fields and
 * row names, and only then gives them rows. Afterwards viewModelBinding reports changes: a new
 * selection goes to ShowSelection, which swaps the form's row and raises its tab, and the
 * unknown-field switch goes to all forms.
 */
#include "Windows/EditorPanel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "Binding/CollectionModel.h"
#include "Binding/FieldForm.h"
#include "Binding/PropertyBinding.h"
#include "DataModels/SampleImage.h"
#include "ViewModels/FilterCoefficientScale.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/PropertyErrorContext.h"
#include "ViewModels/SampleViewModel.h"
#include "Windows/LinkedToggle.h"

namespace Velmora::Desktop
{
namespace
{

using Core::ViewModels::IndexViewModel;
using Core::ViewModels::MainWindowViewModel;
using Core::ViewModels::MetaImageHeaderViewModel;
using Core::ViewModels::MultisampleViewModel;
using Core::ViewModels::SampleViewModel;
using Access = FieldForm::Access;

using Core::DataModels::FieldType;
using Core::DataModels::RecordField;

std::wstring PropertyName(const RecordField& field)
{
    return std::wstring(field.name);
}

// The range a number field of the record offers: the table's, or with the validation check on, the one
// value an expected field may hold.
FieldForm::RangeSource RangeOf(const RecordField& field)
{
    // Returned as a callable, so each call sees the validation check as it is then and not as it
    // was when the form was built. The field is captured by reference and must outlive the form.
    return [&field]
    {
        if (field.check == Core::DataModels::FieldCheck::Expected &&
            Core::DataModels::SampleImage::IsValidationCheckEnabled())
        {
            // Minimum and maximum are the same number, which leaves one value to enter; the text
            // says why the range is so narrow.
            return FieldForm::NumberRange{static_cast<double>(field.expected),
                                          static_cast<double>(field.expected),
                                          EditorPanel::tr("while the validation check is on")};
        }
        return FieldForm::NumberRange{
            static_cast<double>(field.minimum), static_cast<double>(field.maximum), {}};
    };
}

// What the row would make of a value typed in: where a sample row would put an address, and whether a zone
// row's top key keeps the keys rising.
template <class Row> FieldForm::Preview<Row> PreviewOf(typename Row::Field field)
{
    using Adjustment = NumberField::Adjustment;
    // Chosen at compile time by what the row type offers: a static FindAddressField, else
    // DescribeTopKeyOrder, else no preview. Renaming either method on a row would still compile
    // but silently drop its preview.
    if constexpr (requires { Row::FindAddressField(field); })
    {
        const auto address = Row::FindAddressField(field);
        if (!address)
        {
            // A field that is not an address gets an empty preview.
            return {};
        }
        return [address = *address](const Row& row, double value) -> std::optional<Adjustment>
        {
            // Works on a const row, so the typed value is tried without being stored. The
            // conversion drops a fraction and is defined only for values that fit 32 unsigned
            // bits, which the field's range has to ensure.
            const auto stored = row.PreviewAddress(address, static_cast<std::uint32_t>(value));
            // An empty reason means the address would be kept as typed, so there is nothing to
            // tell.
            if (stored.reason.empty())
            {
                return std::nullopt;
            }
            return Adjustment{static_cast<double>(stored.value), QString::fromStdWString(stored.reason)};
        };
    }
    else if constexpr (requires(const Row& row) { row.DescribeTopKeyOrder(0); })
    {
        // The field is compared here, once, while the form is built, so the other fields of the
        // row carry no callable at all.
        if (field != Row::Field::TopKey)
        {
            return {};
        }
        return [](const Row& row, double value) -> std::optional<Adjustment>
        {
            const auto reason = row.DescribeTopKeyOrder(static_cast<int>(value));
            if (reason.empty())
            {
                return std::nullopt;
            }
            // The value goes back unchanged: unlike an address, a top key out of order is only
            // explained, not moved.
            return Adjustment{value, QString::fromStdWString(reason)};
        };
    }
    else
    {
        return {};
    }
}

// How a number or flag editor stores its value: through the row's setter unless the panel says otherwise.
template <class Row> using FieldStore = std::function<void(Row&, typename Row::Field, std::int64_t)>;

// An editor of a field of the row's record: its property name, its range, the kind of editor and whether
// it is an unknown field all come from the record's table; the record checks the value again.
template <class Row>
void AddRecordField(FieldForm& form, const QString& label, typename Row::Field field,
                    FieldStore<Row> store = {})
{
    // An empty store stands for the row's own SetField. It is filled in before the lambdas below
    // copy it, so they can call it without a check.
    if (!store)
    {
        store = [](Row& row, typename Row::Field stored, std::int64_t value) { row.SetField(stored, value); };
    }
    const RecordField& recordField = Row::Record::FieldOf(field);
    const std::wstring property = PropertyName(recordField);
    // Only the address and integer editors below are given this access.
    const Access access = recordField.IsUnknown() ? Access::WhenUnknownFieldsEditable : Access::Always;
    // Field and store are captured by value, since these lambdas are called long after this
    // function has returned.
    const auto get = [field](Row& row) { return row.GetField(field); };
    const auto set = [field, store](Row& row, std::int64_t value) { store(row, field, value); };
    switch (recordField.type)
    {
    case FieldType::Boolean:
        // The record holds a flag as an integer: anything but 0 reads as set, and 1 or 0 is
        // written. Writing goes through the store, so a linked flag such as One shot reaches the
        // other side too.
        form.AddFlag<Row>(
            label, property, [field](Row& row) { return row.GetField(field) != 0; },
            [field, store](Row& row, bool value) { store(row, field, value ? 1 : 0); });
        break;
    case FieldType::Key:
        // Takes no range from the table, unlike the integer editors, but does take a preview,
        // which is how a zone's top key gets its ordering message.
        form.AddKey<Row>(label, property, get, set, PreviewOf<Row>(field));
        break;
    case FieldType::Coefficient:
        // The whole switch is compiled for each row type, including those without SetCoefficient,
        // so the call must sit behind this test. For such a row no editor is added. The value goes
        // straight to the row's setter; a store passed in is not used for coefficients,
        // identifiers or text.
        if constexpr (requires(Row & row) { row.SetCoefficient(field, 0.0); })
        {
            form.AddCoefficient<Row>(
                label, property, [field](Row& row) { return row.GetCoefficient(field); },
                [field](Row& row, double value) { row.SetCoefficient(field, value); });
        }
        break;
    case FieldType::Identifier:
        // The same compile-time test as for coefficients, here for rows that have identifiers.
        if constexpr (requires(Row & row) { row.SetIdentifier(field, stdext::tstring()); })
        {
            form.AddText<Row>(
                label, property, static_cast<int>(recordField.ByteCount()),
                [field](Row& row) { return row.GetIdentifier(field); },
                [field](Row& row, const stdext::tstring& value) { row.SetIdentifier(field, value); });
        }
        break;
    case FieldType::Text:
        if constexpr (requires(Row & row) { row.SetName(stdext::tstring()); })
        {
            form.AddText<Row>(label, property, static_cast<int>(recordField.ByteCount()), &Row::GetName,
                              &Row::SetName);
        }
        break;
    case FieldType::Address:
        // Differs from the plain integers below only in its preview, which shows where the row
        // would put the address.
        form.AddInteger<Row>(label, property, RangeOf(recordField), get, set, access, PreviewOf<Row>(field));
        break;
    case FieldType::Integer:
    case FieldType::Unsigned:
        form.AddInteger<Row>(label, property, RangeOf(recordField), get, set, access);
        break;
    }
}

QString DescribeCount(std::uint32_t count)
{
    return QString::number(count);
}

} // namespace

// The steps depend on each other: the forms must exist before their fields are declared, and
// before ShowSelection or UpdateUnknownFields goes through the array.
EditorPanel::EditorPanel(MainWindowViewModel& viewModel, PropertyBinding& viewModelBinding,
                         const ErrorReporter& errorReporter, QWidget* parent)
    : QTabWidget(parent), viewModel(viewModel), errorReporter(errorReporter)
{
    setAccessibleName(tr("Editor"));
    forms[HeaderTab] = AddForm(tr("Header"));
    forms[MultisampleTab] = AddForm(tr("Multisample"));
    forms[KeyZoneTab] = AddForm(tr("Key zone"));
    // Only this tab has a heading, the toggle for linked pairs, placed above the fields and
    // outside the form.
    forms[SampleTab] =
        AddForm(tr("Sample"), [&](QWidget* page)
                { return new LinkedToggle(viewModel, viewModelBinding, errorReporter, page); });
    DeclareHeaderFields(*forms[HeaderTab]);
    DeclareMultisampleFields(*forms[MultisampleTab]);
    DeclareKeyZoneFields(*forms[KeyZoneTab]);
    DeclareSampleFields(*forms[SampleTab]);
    NameRows();

    // Set once, as the header does not depend on a selection; ShowSelection leaves this tab alone.
    forms[HeaderTab]->SetSource(&viewModel.GetMetaImageHeader());
    viewModelBinding.On({L"SelectedMultisample"}, this, [this] { ShowSelection(MultisampleTab); });
    viewModelBinding.On({L"SelectedIndex"}, this, [this] { ShowSelection(KeyZoneTab); });
    viewModelBinding.On({L"SelectedSample"}, this, [this] { ShowSelection(SampleTab); });
    viewModelBinding.On({L"AreUnknownFieldsEnabled"}, this, [this] { UpdateUnknownFields(); });
    // Shows what is already selected when the panel is built. Each call that finds a row also
    // raises its tab, so the header tab is brought back to the front after the loop.
    for (const Tab tab : {MultisampleTab, KeyZoneTab, SampleTab})
    {
        ShowSelection(tab);
    }
    setCurrentIndex(HeaderTab);
    UpdateUnknownFields();
}

// The names are callables that read the selection when asked, so a form need not be renamed when
// its row changes. Those of the three selection tabs dereference the selected row without a test,
// so they may be asked only while there is one.
void EditorPanel::NameRows()
{
    using Core::ViewModels::PropertyErrorContext;
    forms[HeaderTab]->SetRowName([] { return PropertyErrorContext::NameHeader(); });
    forms[MultisampleTab]->SetRowName(
        [this]
        { return PropertyErrorContext::NameMultisample(viewModel.GetSelectedMultisample()->GetNumber()); });
    forms[KeyZoneTab]->SetRowName(
        [this]
        {
            // A zone is named by its multisample's number as well as its own, so both must be
            // selected.
            return PropertyErrorContext::NameZone(viewModel.GetSelectedMultisample()->GetNumber(),
                                                  viewModel.GetSelectedIndex()->GetNumber());
        });
    forms[SampleTab]->SetRowName(
        [this] { return PropertyErrorContext::NameSample(viewModel.GetSelectedSample()->GetNumber()); });
}

FieldForm& EditorPanel::GetForm(Tab tab) const
{
    return *forms[tab];
}

// Without makeHeading the form itself is the scrolled widget; with it, a page holds the heading
// above the form. The form and page are created without a parent and get one from the layout or
// from setWidget, so the tab widget ends up owning everything.
FieldForm* EditorPanel::AddForm(const QString& title, const std::function<QWidget*(QWidget*)>& makeHeading)
{
    auto* form = new FieldForm(errorReporter);
    auto* scrollArea = new QScrollArea(this);
    // Lets the content follow the width of the panel instead of staying at its own size hint.
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    if (makeHeading)
    {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // Indented as the form's fields are.
        auto* heading = new QHBoxLayout;
        heading->setContentsMargins(style()->pixelMetric(QStyle::PM_LayoutLeftMargin),
                                    style()->pixelMetric(QStyle::PM_LayoutTopMargin), 0, 0);
        heading->addWidget(makeHeading(page));
        // Keeps the heading at the left at its own width.
        heading->addStretch();
        layout->addLayout(heading);
        layout->addWidget(form);
        // Takes the spare height, so that a short form stays right under its heading in a tall
        // panel.
        layout->addStretch();
        scrollArea->setWidget(page);
    }
    else
    {
        scrollArea->setWidget(form);
    }
    // Fields share names across tabs ("Name"); the page's name tells them apart from outside.
    scrollArea->setAccessibleName(title);
    addTab(scrollArea, title);
    return form;
}

// Gives the tab's form the row now selected and, if there is one, brings the tab to the front.
void EditorPanel::ShowSelection(Tab tab)
{
    FieldForm& form = *forms[tab];
    // The three row types share this base, so the comparison and the swap below are written once.
    std::shared_ptr<Tarvenel::ComponentModel::BindableBase> row;
    switch (tab)
    {
    case MultisampleTab:
        row = viewModel.GetSelectedMultisample();
        break;
    case KeyZoneTab:
        row = viewModel.GetSelectedIndex();
        break;
    case SampleTab:
        row = viewModel.GetSelectedSample();
        break;
    case HeaderTab:
        return;
    }
    // A notification for the row already shown must not reset the form or pull its tab forward
    // while the user works in another. No selection on an empty form also counts as unchanged.
    if (row.get() == form.GetSource())
    {
        return;
    }
    form.SetSource(row.get(), row);
    // Losing a selection empties the form but leaves the current tab where it is. When several
    // selections change together, the last one reported that has a row decides the tab.
    if (row)
    {
        setCurrentIndex(tab);
    }
}

void EditorPanel::UpdateUnknownFields()
{
    // Covers the header form too, which has unknown fields of its own.
    for (FieldForm* form : forms)
    {
        form->SetUnknownFieldsEditable(viewModel.AreUnknownFieldsEnabled());
    }
}

void EditorPanel::DeclareHeaderFields(FieldForm& form)
{
    using Row = MetaImageHeaderViewModel;
    using enum Core::DataModels::SampleImage::MetaImageHeader::Field;
    AddRecordField<Row>(form, tr("Maker"), MakerId);
    AddRecordField<Row>(form, tr("Format"), FormatId);
    // The counts are labels, not editors: they can be read here but not set. The property name
    // comes from the same table entry as the value, so the two cannot drift apart.
    const auto addCount = [&](const QString& label, Row::Field field)
    {
        form.AddLabel<Row>(label, {PropertyName(Row::Record::FieldOf(field))},
                           [field](Row& row)
                           { return DescribeCount(static_cast<std::uint32_t>(row.GetField(field))); });
    };
    addCount(tr("Multisamples"), MultisampleCount);
    addCount(tr("Key zones"), IndexCount);
    addCount(tr("Samples"), SampleCount);
    form.AddSection(tr("Unknown"));
    AddRecordField<Row>(form, tr("Unknown 1"), Unknown1);
    AddRecordField<Row>(form, tr("Unknown 2"), Unknown2);
}

void EditorPanel::DeclareMultisampleFields(FieldForm& form)
{
    using Row = MultisampleViewModel;
    AddRecordField<Row>(form, tr("Name"), Row::Field::Name);
    AddRecordField<Row>(form, tr("Offsets"), Row::Field::OffsetCount);
    // Read through the row's own getters with the property named by hand, so a renamed property
    // has to be changed here as well.
    form.AddLabel<Row>(tr("First key zone"), {L"StartIndex"},
                       [](Row& row) { return QString::number(row.GetStartIndex()); });
    form.AddLabel<Row>(tr("Key zones"), {L"IndexCount"},
                       [](Row& row) { return QString::number(row.GetIndexCount()); });
}

void EditorPanel::DeclareKeyZoneFields(FieldForm& form)
{
    using Row = IndexViewModel;
    using enum Core::DataModels::SampleImage::Index::Field;
    // The choice refers to this model, so it must live as long as the form; the panel is its
    // parent and deletes it. The 1 passed to AddChoice is the shift from id to entry: SampleId -1
    // is entry 0 and SampleId 0 is entry 1.
    auto* sampleNames =
        new CollectionModel<std::wstring>(viewModel.GetSampleNames(), {NameColumn(tr("Sample"))}, {}, this);
    // Entry 0 of the names is "No Sample", SampleId -1.
    form.AddChoice<Row>(tr("Sample"), L"SampleId", *sampleNames, 1, &Row::GetSampleId, &Row::SetSampleId);
    AddRecordField<Row>(form, tr("Top key"), TopKey);
    AddRecordField<Row>(form, tr("Original key"), OriginalKey);
    AddRecordField<Row>(form, tr("Constant pitch"), ConstantPitch);
    AddRecordField<Row>(form, tr("Pitch"), Pitch);
    AddRecordField<Row>(form, tr("Level"), Level);
    AddRecordField<Row>(form, tr("Bank"), Bank);
    form.AddSection(tr("Filter and envelope"));
    AddRecordField<Row>(form, tr("Filter cutoff"), FilterCutoff);
    AddRecordField<Row>(form, tr("Filter resonance"), FilterResonance);
    AddRecordField<Row>(form, tr("Fade-in time"), FadeInTime);
    AddRecordField<Row>(form, tr("Level boost"), LevelBoost);
    AddRecordField<Row>(form, tr("Low boost"), LowBoost);
    form.AddSection(tr("Equaliser"));
    AddRecordField<Row>(form, tr("Low"), EqLow);
    AddRecordField<Row>(form, tr("Mid"), EqMid);
    AddRecordField<Row>(form, tr("High"), EqHigh);
    form.AddSection(tr("Unknown"));
    AddRecordField<Row>(form, tr("Unknown 1"), Unknown1);
    AddRecordField<Row>(form, tr("Unknown 2"), Unknown2);
    AddRecordField<Row>(form, tr("Unknown 3"), Unknown3);
}

void EditorPanel::DeclareSampleFields(FieldForm& form)
{
    using Row = SampleViewModel;
    using enum Core::DataModels::SampleImage::Sample::Field;
    // Through the main window, so that a linked pair's other side follows.
    const FieldStore<Row> linked = [this](Row& row, Row::Field field, std::int64_t value)
    { viewModel.EditSample(row, field, value); };
    // Fields without the linked store, such as this name, Reverse and the filter coefficients, are
    // set on the shown row alone.
    AddRecordField<Row>(form, tr("Name"), Name);
    AddRecordField<Row>(form, tr("Pitch"), Pitch, linked);
    // Derived from the pitch and not stored itself, hence the Pitch property; shown with one
    // decimal.
    form.AddLabel<Row>(tr("Sampling rate"), {L"Pitch"},
                       [](Row& row)
                       {
                           return tr("%1 Hz").arg(
                               Core::DataModels::SampleImage::ConvertPitchToSamplingRate(row.GetPitch()), 0,
                               'f', 1);
                       });
    AddRecordField<Row>(form, tr("Loop tune (cents)"), LoopTune, linked);
    AddRecordField<Row>(form, tr("Reverse"), Reverse);
    AddRecordField<Row>(form, tr("One shot"), OneShot, linked);
    AddRecordField<Row>(form, tr("+12 dB"), Boost12dB);
    AddRecordField<Row>(form, tr("Filter coefficient 1"), FilterCoefficient1);
    AddRecordField<Row>(form, tr("Filter coefficient 2"), FilterCoefficient2);
    form.AddSection(tr("Addresses"));
    // Each address pairs the linked store with a preview: the preview asks the shown row what it
    // would make of the number, while the edit goes through the main window.
    AddRecordField<Row>(form, tr("Start"), StartAddress, linked);
    AddRecordField<Row>(form, tr("Loop"), LoopAddress, linked);
    AddRecordField<Row>(form, tr("End"), EndAddress, linked);
    constexpr std::array<Row::Field, 8> offsets{Offset1Address, Offset2Address, Offset3Address,
                                                Offset4Address, Offset5Address, Offset6Address,
                                                Offset7Address, Offset8Address};
    // Labels count from 1 while the array counts from 0: index 0 is Offset 1 and index 7 is Offset
    // 8.
    for (std::size_t offset = 0; offset < offsets.size(); ++offset)
    {
        AddRecordField<Row>(form, tr("Offset %1").arg(offset + 1), offsets[offset], linked);
    }
    // Names both addresses because the text is made from both ends; a change to either alters it.
    form.AddLabel<Row>(
        tr("Data"), {L"StartAddress", L"EndAddress"},
        [](Row& row)
        { return tr("%1 to %2").arg(row.GetActualStartAddress()).arg(row.GetActualEndAddress()); });
    form.AddLabel<Row>(tr("Buffer"), {L"BufferAddress", L"BufferSize"},
                       [](Row& row)
                       { return tr("%1 bytes at %2").arg(row.GetBufferSize()).arg(row.GetBufferAddress()); });
    form.AddSection(tr("Unknown"));
    // Whether such a field is locked follows from IsUnknown in the record's table, not from its
    // label or this section.
    AddRecordField<Row>(form, tr("Unknown 1"), Unknown1);
    AddRecordField<Row>(form, tr("Unknown 2"), Unknown2);
    AddRecordField<Row>(form, tr("Unknown 3"), Unknown3);
    AddRecordField<Row>(form, tr("Unknown 4"), Unknown4);
    AddRecordField<Row>(form, tr("Unknown 5"), Unknown5);
}

} // namespace Velmora::Desktop
