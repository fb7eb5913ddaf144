/*
 * Builds the property tables through which rows are read, listed and set by name. Each table is
 * put together from the fields of the row's record, with computed properties such as the row
 * number added around them. The same templates serve the view models, whose settable fields get a
 * setter, and the plain records, which stay read-only. Find and ToJson in the header work on the
 * tables returned here.
 */
#include "RowProperties.h"

#include "CommandError.h"
#include "Orbilex/Core/TextHelpers.h"
#include "RecordRow.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Cli
{

// The table is built on the first call for each Row type and then shared, so the returned
// reference, and references to its elements, stay valid for the rest of the program.
template <class Row> const std::vector<RowProperty<Row>>& RowProperties::OfHeader()
{
    static const std::vector<RowProperty<Row>> properties = []
    {
        std::vector<RowProperty<Row>> made;
        AppendFieldProperties(made);
        return made;
    }();
    return properties;
}

template <class Row> const std::vector<RowProperty<Row>>& RowProperties::OfMultisample()
{
    static const std::vector<RowProperty<Row>> properties = []
    {
        // Made from a getter alone, so Number has no setter and is left out of the settable names.
        std::vector<RowProperty<Row>> made{MakeProperty("Number", &Row::GetNumber)};
        AppendFieldProperties(made);
        return made;
    }();
    return properties;
}

template <class Row> const std::vector<RowProperty<Row>>& RowProperties::OfIndex()
{
    static const std::vector<RowProperty<Row>> properties = []
    {
        std::vector<RowProperty<Row>> made{MakeProperty("Number", &Row::GetNumber)};
        // Number is at position 0 and the record's first field at 1, so the insertion at 2 lands
        // right behind that field. SampleId must therefore stay the first field of the index
        // record.
        AppendFieldProperties(made);
        // The name of the sample that SampleId plays follows it.
        made.insert(made.begin() + 2, MakeProperty("SampleName", &Row::GetSampleName));
        return made;
    }();
    return properties;
}

template <class Row> const std::vector<RowProperty<Row>>& RowProperties::OfSample()
{
    static const std::vector<RowProperty<Row>> properties = []
    {
        std::vector<RowProperty<Row>> made{MakeProperty("Number", &Row::GetNumber)};
        AppendFieldProperties(made);
        made.push_back(MakeProperty("ActualStartAddress", &Row::GetActualStartAddress));
        made.push_back(MakeProperty("ActualEndAddress", &Row::GetActualEndAddress));
        return made;
    }();
    return properties;
}

// The template bodies are visible only here, so a further row type needs its own line below, or
// its callers fail to link.
template const std::vector<RowProperty<RowProperties::Header>>& RowProperties::OfHeader();
template const std::vector<RowProperty<RowProperties::Multisample>>& RowProperties::OfMultisample();
template const std::vector<RowProperty<RowProperties::Index>>& RowProperties::OfIndex();
template const std::vector<RowProperty<RowProperties::Sample>>& RowProperties::OfSample();
template const std::vector<RowProperty<RecordRow<RowProperties::Image::MetaImageHeader>>>&
RowProperties::OfHeader();
template const std::vector<RowProperty<RecordRow<RowProperties::Image::Multisample>>>&
RowProperties::OfMultisample();
template const std::vector<RowProperty<RecordRow<RowProperties::Image::Index>>>& RowProperties::OfIndex();
template const std::vector<RowProperty<RecordRow<RowProperties::Image::Sample>>>& RowProperties::OfSample();

std::string RowProperties::DescribeSettable()
{
    return "Properties of the header: " + Names(OfHeader(), true) +
           ".\nOf a multisample: " + Names(OfMultisample(), true) +
           ".\nOf an index: " + Names(OfIndex(), true) + ".\nOf a sample: " + Names(OfSample(), true) +
           ".\nKeys (TopKey, OriginalKey) take note names too; C4 is 60.";
}

// Find ends with this call and returns nothing after it, so this must throw on every path.
void RowProperties::RefuseName(std::string_view name, const std::string& names)
{
    throw CommandError::Usage(
        stdext::from_utf8("no property \"" + std::string(name) + "\"; the properties are " + names));
}

} // namespace Velmora::Cli
