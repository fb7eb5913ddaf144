#include "RowProperties.h"

#include "CommandError.h"
#include "Orbilex/Core/TextHelpers.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Cli
{

const std::vector<RowProperty<RowProperties::Header>>& RowProperties::OfHeader()
{
    static const std::vector<RowProperty<Header>> properties{
        MakeProperty("MakerId", &Header::GetMakerId, &Header::SetMakerId),
        MakeProperty("FormatId", &Header::GetFormatId, &Header::SetFormatId),
        MakeProperty("Unknown1", &Header::GetUnknown1, &Header::SetUnknown1),
        MakeProperty("Unknown2", &Header::GetUnknown2, &Header::SetUnknown2),
        MakeProperty("MultisampleCount", &Header::GetMultisampleCount),
        MakeProperty("IndexCount", &Header::GetIndexCount),
        MakeProperty("SampleCount", &Header::GetSampleCount),
    };
    return properties;
}

const std::vector<RowProperty<RowProperties::Multisample>>& RowProperties::OfMultisample()
{
    static const std::vector<RowProperty<Multisample>> properties{
        MakeProperty("Number", &Multisample::GetNumber),
        MakeProperty("Name", &Multisample::GetName, &Multisample::SetName),
        MakeProperty("StartIndex", &Multisample::GetStartIndex),
        MakeProperty("IndexCount", &Multisample::GetIndexCount),
        MakeProperty("OffsetCount", &Multisample::GetOffsetCount, &Multisample::SetOffsetCount),
    };
    return properties;
}

const std::vector<RowProperty<RowProperties::Index>>& RowProperties::OfIndex()
{
    static const std::vector<RowProperty<Index>> properties{
        MakeProperty("Number", &Index::GetNumber),
        MakeProperty("SampleId", &Index::GetSampleId, &Index::SetSampleId),
        MakeProperty("SampleName", &Index::GetSampleName),
        MakeProperty("Bank", &Index::GetBank, &Index::SetBank),
        MakeProperty("TopKey", &Index::GetTopKey, &Index::SetTopKey, PropertyKind::Key),
        MakeProperty("OriginalKey", &Index::GetOriginalKey, &Index::SetOriginalKey, PropertyKind::Key),
        MakeProperty("ConstantPitch", &Index::GetConstantPitch, &Index::SetConstantPitch),
        MakeProperty("Pitch", &Index::GetPitch, &Index::SetPitch),
        MakeProperty("Level", &Index::GetLevel, &Index::SetLevel),
        MakeProperty("Unknown1", &Index::GetUnknown1, &Index::SetUnknown1),
        MakeProperty("Unknown2", &Index::GetUnknown2, &Index::SetUnknown2),
        MakeProperty("FilterCutoff", &Index::GetFilterCutoff, &Index::SetFilterCutoff),
        MakeProperty("FilterResonance", &Index::GetFilterResonance, &Index::SetFilterResonance),
        MakeProperty("FadeInTime", &Index::GetFadeInTime, &Index::SetFadeInTime),
        MakeProperty("Unknown3", &Index::GetUnknown3, &Index::SetUnknown3),
        MakeProperty("LevelBoost", &Index::GetLevelBoost, &Index::SetLevelBoost),
        MakeProperty("LowBoost", &Index::GetLowBoost, &Index::SetLowBoost),
        MakeProperty("EqLow", &Index::GetEqLow, &Index::SetEqLow),
        MakeProperty("EqMid", &Index::GetEqMid, &Index::SetEqMid),
        MakeProperty("EqHigh", &Index::GetEqHigh, &Index::SetEqHigh),
    };
    return properties;
}

const std::vector<RowProperty<RowProperties::Sample>>& RowProperties::OfSample()
{
    static const std::vector<RowProperty<Sample>> properties{
        MakeProperty("Number", &Sample::GetNumber),
        MakeProperty("Name", &Sample::GetName, &Sample::SetName),
        MakeProperty("Pitch", &Sample::GetPitch, &Sample::SetPitch),
        MakeProperty("LoopTune", &Sample::GetLoopTune, &Sample::SetLoopTune),
        MakeProperty("Unknown1", &Sample::GetUnknown1, &Sample::SetUnknown1),
        MakeProperty("Reverse", &Sample::GetReverse, &Sample::SetReverse),
        MakeProperty("Unknown2", &Sample::GetUnknown2, &Sample::SetUnknown2),
        MakeProperty("OneShot", &Sample::GetOneShot, &Sample::SetOneShot),
        MakeProperty("Boost12dB", &Sample::GetBoost12dB, &Sample::SetBoost12dB),
        MakeProperty("Unknown3", &Sample::GetUnknown3, &Sample::SetUnknown3),
        MakeProperty("FilterCoefficient1", &Sample::GetFilterCoefficient1, &Sample::SetFilterCoefficient1),
        MakeProperty("FilterCoefficient2", &Sample::GetFilterCoefficient2, &Sample::SetFilterCoefficient2),
        MakeProperty("StartAddress", &Sample::GetStartAddress, &Sample::SetStartAddress),
        MakeProperty("EndAddress", &Sample::GetEndAddress, &Sample::SetEndAddress),
        MakeProperty("LoopAddress", &Sample::GetLoopAddress, &Sample::SetLoopAddress),
        MakeProperty("Offset1Address", &Sample::GetOffset1Address, &Sample::SetOffset1Address),
        MakeProperty("Unknown4", &Sample::GetUnknown4, &Sample::SetUnknown4),
        MakeProperty("Unknown5", &Sample::GetUnknown5, &Sample::SetUnknown5),
        MakeProperty("Offset2Address", &Sample::GetOffset2Address, &Sample::SetOffset2Address),
        MakeProperty("Offset3Address", &Sample::GetOffset3Address, &Sample::SetOffset3Address),
        MakeProperty("Offset4Address", &Sample::GetOffset4Address, &Sample::SetOffset4Address),
        MakeProperty("Offset5Address", &Sample::GetOffset5Address, &Sample::SetOffset5Address),
        MakeProperty("Offset6Address", &Sample::GetOffset6Address, &Sample::SetOffset6Address),
        MakeProperty("Offset7Address", &Sample::GetOffset7Address, &Sample::SetOffset7Address),
        MakeProperty("Offset8Address", &Sample::GetOffset8Address, &Sample::SetOffset8Address),
        MakeProperty("BufferAddress", &Sample::GetBufferAddress),
        MakeProperty("BufferSize", &Sample::GetBufferSize),
        MakeProperty("ActualStartAddress", &Sample::GetActualStartAddress),
        MakeProperty("ActualEndAddress", &Sample::GetActualEndAddress),
    };
    return properties;
}

std::string RowProperties::DescribeSettable()
{
    return "Properties of the header: " + Names(OfHeader(), true) +
           ".\nOf a multisample: " + Names(OfMultisample(), true) +
           ".\nOf an index: " + Names(OfIndex(), true) + ".\nOf a sample: " + Names(OfSample(), true) +
           ".\nKeys (TopKey, OriginalKey) take note names too; C4 is 60.";
}

void RowProperties::RefuseName(std::string_view name, const std::string& names)
{
    throw CommandError::Usage(
        stdext::from_utf8("no property \"" + std::string(name) + "\"; the properties are " + names));
}

} // namespace Velmora::Cli
