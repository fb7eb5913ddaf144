#pragma once

#include <string_view>
#include <vector>

#include "DataModels/SampleImage.h"
#include "RowProperty.h"

namespace Velmora::Core::ViewModels
{
class MetaImageHeaderViewModel;
class MultisampleViewModel;
class IndexViewModel;
class SampleViewModel;
} // namespace Velmora::Core::ViewModels

namespace Velmora::Cli
{

// Every property of each row view model, in the order the view model declares them; the same read-only
// properties of the records that the view models present (RecordRow).
class RowProperties
{
public:
    using Header = Core::ViewModels::MetaImageHeaderViewModel;
    using Multisample = Core::ViewModels::MultisampleViewModel;
    using Index = Core::ViewModels::IndexViewModel;
    using Sample = Core::ViewModels::SampleViewModel;
    using Image = Core::DataModels::SampleImage;

    RowProperties() = delete;

    // For the view model's rows and for RecordRow<Image::MetaImageHeader> and the other records.
    template <class Row = Header> static const std::vector<RowProperty<Row>>& OfHeader();
    template <class Row = Multisample> static const std::vector<RowProperty<Row>>& OfMultisample();
    template <class Row = Index> static const std::vector<RowProperty<Row>>& OfIndex();
    template <class Row = Sample> static const std::vector<RowProperty<Row>>& OfSample();

    // Every property's value under its name.
    template <class Row>
    static Output::Json ToJson(const std::vector<RowProperty<Row>>& properties, const Row& row)
    {
        Output::Json object = Output::Json::object();
        for (const auto& property : properties)
        {
            object[property.name] = property.get(row);
        }
        return object;
    }

    // The properties that set takes, by row, for the commands' help.
    static std::string DescribeSettable();

    // A name that is no property of the row is a usage error that lists the properties there are.
    template <class Row>
    static const RowProperty<Row>& Find(const std::vector<RowProperty<Row>>& properties,
                                        std::string_view name)
    {
        for (const auto& property : properties)
        {
            if (property.name == name)
            {
                return property;
            }
        }
        RefuseName(name, Names(properties));
    }

private:
    template <class Row>
    static std::string Names(const std::vector<RowProperty<Row>>& properties, bool isSettableOnly = false)
    {
        std::string names;
        for (const auto& property : properties)
        {
            if (!isSettableOnly || property.set)
            {
                names += (names.empty() ? "" : ", ") + property.name;
            }
        }
        return names;
    }
    [[noreturn]] static void RefuseName(std::string_view name, const std::string& names);
};

} // namespace Velmora::Cli
