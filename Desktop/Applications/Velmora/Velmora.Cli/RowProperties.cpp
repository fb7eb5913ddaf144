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
    static const std::vector<RowProperty<Header>> properties = []
    {
        std::vector<RowProperty<Header>> made;
        AppendFieldProperties(made);
        return made;
    }();
    return properties;
}

const std::vector<RowProperty<RowProperties::Multisample>>& RowProperties::OfMultisample()
{
    static const std::vector<RowProperty<Multisample>> properties = []
    {
        std::vector<RowProperty<Multisample>> made{MakeProperty("Number", &Multisample::GetNumber)};
        AppendFieldProperties(made);
        return made;
    }();
    return properties;
}

const std::vector<RowProperty<RowProperties::Index>>& RowProperties::OfIndex()
{
    static const std::vector<RowProperty<Index>> properties = []
    {
        std::vector<RowProperty<Index>> made{MakeProperty("Number", &Index::GetNumber)};
        AppendFieldProperties(made);
        // The name of the sample that SampleId plays follows it.
        made.insert(made.begin() + 2, MakeProperty("SampleName", &Index::GetSampleName));
        return made;
    }();
    return properties;
}

const std::vector<RowProperty<RowProperties::Sample>>& RowProperties::OfSample()
{
    static const std::vector<RowProperty<Sample>> properties = []
    {
        std::vector<RowProperty<Sample>> made{MakeProperty("Number", &Sample::GetNumber)};
        AppendFieldProperties(made);
        made.push_back(MakeProperty("ActualStartAddress", &Sample::GetActualStartAddress));
        made.push_back(MakeProperty("ActualEndAddress", &Sample::GetActualEndAddress));
        return made;
    }();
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
