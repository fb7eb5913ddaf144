#include "Windows/EditorPanel.h"

#include <cstdint>
#include <limits>

#include <QScrollArea>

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

// The setters' ranges (the records check them; the spin boxes offer no more).
constexpr int NameLength = 24;
constexpr int IdentifierLength = 4;
constexpr int ByteMaximum = 255;
constexpr int Int8Minimum = std::numeric_limits<std::int8_t>::min();
constexpr int Int8Maximum = std::numeric_limits<std::int8_t>::max();
constexpr int Int16Minimum = std::numeric_limits<std::int16_t>::min();
constexpr int Int16Maximum = std::numeric_limits<std::int16_t>::max();
constexpr int LevelMaximum = 127;
constexpr int LoopTuneLimit = 99;
constexpr int MostOffsets = 8;
constexpr double LowestCoefficient = Core::ViewModels::LowestFilterCoefficient;
constexpr double HighestCoefficient = Core::ViewModels::HighestFilterCoefficient;
constexpr int CoefficientDecimals = 6;
constexpr std::uint32_t AddressLimit = MainWindowViewModel::AddressLimit;

QString DescribeCount(std::uint32_t count)
{
    return QString::number(count);
}

} // namespace

EditorPanel::EditorPanel(MainWindowViewModel& viewModel, PropertyBinding& viewModelBinding,
                         const ErrorReporter& errorReporter, QWidget* parent)
    : QTabWidget(parent), viewModel(viewModel), errorReporter(errorReporter)
{
    forms[HeaderTab] = AddForm(tr("Header"));
    forms[MultisampleTab] = AddForm(tr("Multisample"));
    forms[KeyZoneTab] = AddForm(tr("Key zone"));
    forms[SampleTab] = AddForm(tr("Sample"));
    DeclareHeaderFields(*forms[HeaderTab]);
    DeclareMultisampleFields(*forms[MultisampleTab]);
    DeclareKeyZoneFields(*forms[KeyZoneTab]);
    DeclareSampleFields(*forms[SampleTab]);
    NameRows();

    forms[HeaderTab]->SetSource(&viewModel.GetMetaImageHeader());
    viewModelBinding.On({L"SelectedMultisample"}, this, [this] { ShowSelection(MultisampleTab); });
    viewModelBinding.On({L"SelectedIndex"}, this, [this] { ShowSelection(KeyZoneTab); });
    viewModelBinding.On({L"SelectedSample"}, this, [this] { ShowSelection(SampleTab); });
    viewModelBinding.On({L"AreUnknownFieldsEnabled"}, this, [this] { UpdateUnknownFields(); });
    for (const Tab tab : {MultisampleTab, KeyZoneTab, SampleTab})
    {
        ShowSelection(tab);
    }
    setCurrentIndex(HeaderTab);
    UpdateUnknownFields();
}

void EditorPanel::NameRows()
{
    using Core::ViewModels::PropertyErrorContext;
    forms[HeaderTab]->SetRowName([] { return PropertyErrorContext::NameHeader(); });
    forms[MultisampleTab]->SetRowName(
        [this] { return PropertyErrorContext::NameMultisample(viewModel.GetSelectedMultisample()->GetNumber()); });
    forms[KeyZoneTab]->SetRowName(
        [this]
        {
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

FieldForm* EditorPanel::AddForm(const QString& title)
{
    auto* form = new FieldForm(errorReporter);
    auto* scrollArea = new QScrollArea(this);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidget(form);
    addTab(scrollArea, title);
    return form;
}

void EditorPanel::ShowSelection(Tab tab)
{
    FieldForm& form = *forms[tab];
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
    if (row.get() == form.GetSource())
    {
        return;
    }
    form.SetSource(row.get(), row);
    if (row)
    {
        setCurrentIndex(tab);
    }
}

void EditorPanel::UpdateUnknownFields()
{
    for (FieldForm* form : forms)
    {
        form->SetUnknownFieldsEditable(viewModel.AreUnknownFieldsEnabled());
    }
}

void EditorPanel::DeclareHeaderFields(FieldForm& form)
{
    using Row = MetaImageHeaderViewModel;
    form.AddText<Row>(tr("Maker"), L"MakerId", IdentifierLength, &Row::GetMakerId, &Row::SetMakerId);
    form.AddText<Row>(tr("Format"), L"FormatId", IdentifierLength, &Row::GetFormatId, &Row::SetFormatId);
    form.AddLabel<Row>(tr("Multisamples"), {L"MultisampleCount"},
                       [](Row& row) { return DescribeCount(row.GetMultisampleCount()); });
    form.AddLabel<Row>(tr("Key zones"), {L"IndexCount"},
                       [](Row& row) { return DescribeCount(row.GetIndexCount()); });
    form.AddLabel<Row>(tr("Samples"), {L"SampleCount"},
                       [](Row& row) { return DescribeCount(row.GetSampleCount()); });
    form.AddSection(tr("Unknown"));
    form.AddUnsigned<Row>(tr("Unknown 1"), L"Unknown1", std::numeric_limits<std::uint32_t>::max(),
                          &Row::GetUnknown1, &Row::SetUnknown1, Access::WhenUnknownFieldsEditable);
    form.AddUnsigned<Row>(tr("Unknown 2"), L"Unknown2", std::numeric_limits<std::uint32_t>::max(),
                          &Row::GetUnknown2, &Row::SetUnknown2, Access::WhenUnknownFieldsEditable);
}

void EditorPanel::DeclareMultisampleFields(FieldForm& form)
{
    using Row = MultisampleViewModel;
    form.AddText<Row>(tr("Name"), L"Name", NameLength, &Row::GetName, &Row::SetName);
    form.AddInteger<Row>(tr("Offsets"), L"OffsetCount", 0, MostOffsets, &Row::GetOffsetCount,
                         &Row::SetOffsetCount);
    form.AddLabel<Row>(tr("First key zone"), {L"StartIndex"},
                       [](Row& row) { return QString::number(row.GetStartIndex()); });
    form.AddLabel<Row>(tr("Key zones"), {L"IndexCount"},
                       [](Row& row) { return QString::number(row.GetIndexCount()); });
}

void EditorPanel::DeclareKeyZoneFields(FieldForm& form)
{
    using Row = IndexViewModel;
    auto* sampleNames =
        new CollectionModel<std::wstring>(viewModel.GetSampleNames(), {NameColumn(tr("Sample"))}, {}, this);
    // Entry 0 of the names is "No Sample", SampleId -1.
    form.AddChoice<Row>(tr("Sample"), L"SampleId", *sampleNames, 1, &Row::GetSampleId, &Row::SetSampleId);
    form.AddKey<Row>(tr("Top key"), L"TopKey", &Row::GetTopKey, &Row::SetTopKey);
    form.AddKey<Row>(tr("Original key"), L"OriginalKey", &Row::GetOriginalKey, &Row::SetOriginalKey);
    form.AddFlag<Row>(tr("Constant pitch"), L"ConstantPitch", &Row::GetConstantPitch, &Row::SetConstantPitch);
    form.AddInteger<Row>(tr("Pitch"), L"Pitch", Int16Minimum, Int16Maximum, &Row::GetPitch, &Row::SetPitch);
    form.AddInteger<Row>(tr("Level"), L"Level", Int8Minimum, Int8Maximum, &Row::GetLevel, &Row::SetLevel);
    form.AddInteger<Row>(tr("Bank"), L"Bank", 0, ByteMaximum, &Row::GetBank, &Row::SetBank);
    form.AddSection(tr("Filter and envelope"));
    form.AddInteger<Row>(tr("Filter cutoff"), L"FilterCutoff", Int8Minimum, 0, &Row::GetFilterCutoff,
                         &Row::SetFilterCutoff);
    form.AddInteger<Row>(tr("Filter resonance"), L"FilterResonance", 0, LevelMaximum,
                         &Row::GetFilterResonance, &Row::SetFilterResonance);
    form.AddInteger<Row>(tr("Fade-in time"), L"FadeInTime", 0, LevelMaximum, &Row::GetFadeInTime,
                         &Row::SetFadeInTime);
    form.AddInteger<Row>(tr("Level boost"), L"LevelBoost", 0, LevelMaximum, &Row::GetLevelBoost,
                         &Row::SetLevelBoost);
    form.AddInteger<Row>(tr("Low boost"), L"LowBoost", 0, LevelMaximum, &Row::GetLowBoost, &Row::SetLowBoost);
    form.AddSection(tr("Equaliser"));
    form.AddInteger<Row>(tr("Low"), L"EqLow", Int8Minimum, Int8Maximum, &Row::GetEqLow, &Row::SetEqLow);
    form.AddInteger<Row>(tr("Mid"), L"EqMid", Int8Minimum, Int8Maximum, &Row::GetEqMid, &Row::SetEqMid);
    form.AddInteger<Row>(tr("High"), L"EqHigh", Int8Minimum, Int8Maximum, &Row::GetEqHigh, &Row::SetEqHigh);
    form.AddSection(tr("Unknown"));
    form.AddInteger<Row>(tr("Unknown 1"), L"Unknown1", 0, ByteMaximum, &Row::GetUnknown1, &Row::SetUnknown1,
                         Access::WhenUnknownFieldsEditable);
    form.AddInteger<Row>(tr("Unknown 2"), L"Unknown2", 0, ByteMaximum, &Row::GetUnknown2, &Row::SetUnknown2,
                         Access::WhenUnknownFieldsEditable);
    form.AddInteger<Row>(tr("Unknown 3"), L"Unknown3", 0, ByteMaximum, &Row::GetUnknown3, &Row::SetUnknown3,
                         Access::WhenUnknownFieldsEditable);
}

void EditorPanel::DeclareSampleFields(FieldForm& form)
{
    using Row = SampleViewModel;
    form.AddText<Row>(tr("Name"), L"Name", NameLength, &Row::GetName, &Row::SetName);
    form.AddInteger<Row>(tr("Pitch"), L"Pitch", Int16Minimum, Int16Maximum, &Row::GetPitch, &Row::SetPitch);
    form.AddLabel<Row>(tr("Sampling rate"), {L"Pitch"},
                       [](Row& row)
                       {
                           return tr("%1 Hz").arg(
                               Core::DataModels::SampleImage::ConvertPitchToSamplingRate(row.GetPitch()), 0,
                               'f', 1);
                       });
    form.AddInteger<Row>(tr("Loop tune (cents)"), L"LoopTune", -LoopTuneLimit, LoopTuneLimit,
                         &Row::GetLoopTune, &Row::SetLoopTune);
    form.AddFlag<Row>(tr("Reverse"), L"Reverse", &Row::GetReverse, &Row::SetReverse);
    form.AddFlag<Row>(tr("One shot"), L"OneShot", &Row::GetOneShot, &Row::SetOneShot);
    form.AddFlag<Row>(tr("+12 dB"), L"Boost12dB", &Row::GetBoost12dB, &Row::SetBoost12dB);
    form.AddReal<Row>(tr("Filter coefficient 1"), L"FilterCoefficient1", LowestCoefficient,
                      HighestCoefficient, CoefficientDecimals, &Row::GetFilterCoefficient1,
                      &Row::SetFilterCoefficient1);
    form.AddReal<Row>(tr("Filter coefficient 2"), L"FilterCoefficient2", LowestCoefficient,
                      HighestCoefficient, CoefficientDecimals, &Row::GetFilterCoefficient2,
                      &Row::SetFilterCoefficient2);
    form.AddSection(tr("Addresses"));
    form.AddUnsigned<Row>(tr("Start"), L"StartAddress", AddressLimit, &Row::GetStartAddress,
                          &Row::SetStartAddress);
    form.AddUnsigned<Row>(tr("Loop"), L"LoopAddress", AddressLimit, &Row::GetLoopAddress,
                          &Row::SetLoopAddress);
    form.AddUnsigned<Row>(tr("End"), L"EndAddress", AddressLimit, &Row::GetEndAddress, &Row::SetEndAddress);
    struct Offset
    {
        const wchar_t* property;
        std::uint32_t (Row::*get)() const;
        void (Row::*set)(std::uint32_t);
    };
    static constexpr Offset offsets[] = {
        {L"Offset1Address", &Row::GetOffset1Address, &Row::SetOffset1Address},
        {L"Offset2Address", &Row::GetOffset2Address, &Row::SetOffset2Address},
        {L"Offset3Address", &Row::GetOffset3Address, &Row::SetOffset3Address},
        {L"Offset4Address", &Row::GetOffset4Address, &Row::SetOffset4Address},
        {L"Offset5Address", &Row::GetOffset5Address, &Row::SetOffset5Address},
        {L"Offset6Address", &Row::GetOffset6Address, &Row::SetOffset6Address},
        {L"Offset7Address", &Row::GetOffset7Address, &Row::SetOffset7Address},
        {L"Offset8Address", &Row::GetOffset8Address, &Row::SetOffset8Address},
    };
    for (std::size_t offset = 0; offset < std::size(offsets); ++offset)
    {
        form.AddUnsigned<Row>(tr("Offset %1").arg(offset + 1), offsets[offset].property, AddressLimit,
                              offsets[offset].get, offsets[offset].set);
    }
    form.AddLabel<Row>(
        tr("Data"), {L"StartAddress", L"EndAddress"},
        [](Row& row)
        { return tr("%1 to %2").arg(row.GetActualStartAddress()).arg(row.GetActualEndAddress()); });
    form.AddLabel<Row>(tr("Buffer"), {L"BufferAddress", L"BufferSize"},
                       [](Row& row)
                       { return tr("%1 bytes at %2").arg(row.GetBufferSize()).arg(row.GetBufferAddress()); });
    form.AddSection(tr("Unknown"));
    form.AddInteger<Row>(tr("Unknown 1"), L"Unknown1", 0, 7, &Row::GetUnknown1, &Row::SetUnknown1,
                         Access::WhenUnknownFieldsEditable);
    form.AddInteger<Row>(tr("Unknown 2"), L"Unknown2", 0, 1, &Row::GetUnknown2, &Row::SetUnknown2,
                         Access::WhenUnknownFieldsEditable);
    form.AddInteger<Row>(tr("Unknown 3"), L"Unknown3", 0, 1, &Row::GetUnknown3, &Row::SetUnknown3,
                         Access::WhenUnknownFieldsEditable);
    form.AddUnsigned<Row>(tr("Unknown 4"), L"Unknown4", AddressLimit, &Row::GetUnknown4, &Row::SetUnknown4,
                          Access::WhenUnknownFieldsEditable);
    form.AddUnsigned<Row>(tr("Unknown 5"), L"Unknown5", AddressLimit, &Row::GetUnknown5, &Row::SetUnknown5,
                          Access::WhenUnknownFieldsEditable);
}

} // namespace Velmora::Desktop
