#pragma once

#include <string>
#include <vector>

#include "CommandError.h"
#include "RowProperties.h"

namespace Velmora::Cli
{

// PROP=VALUE from the command line, set through the row's setter. Names are checked before anything is
// opened; fields named Unknown… are set only with --unknown-fields, which turns the records' validation check
// off.
class PropertyAssignment
{
public:
    PropertyAssignment(std::string name, std::string value) : name(std::move(name)), value(std::move(value))
    {
    }

    // Every argument must have the form PROP=VALUE.
    static std::vector<PropertyAssignment> Parse(const std::vector<std::string>& arguments);

    const std::string& GetName() const { return name; }
    const std::string& GetValue() const { return value; }

    // Refuses names the row does not have, read-only properties, and unknown fields without permission.
    template <class Row>
    static void Check(const std::vector<RowProperty<Row>>& properties,
                      const std::vector<PropertyAssignment>& assignments, bool areUnknownFieldsEnabled)
    {
        for (const auto& assignment : assignments)
        {
            RequireSettable(RowProperties::Find(properties, assignment.name), areUnknownFieldsEnabled);
        }
    }

    // In the order given; the first value refused ends the command.
    template <class Row>
    static void Apply(const std::vector<RowProperty<Row>>& properties,
                      const std::vector<PropertyAssignment>& assignments, Row& row)
    {
        for (const auto& assignment : assignments)
        {
            RowProperties::Find(properties, assignment.name).set(row, assignment.value);
        }
    }

private:
    template <class Row>
    static void RequireSettable(const RowProperty<Row>& property, bool areUnknownFieldsEnabled)
    {
        if (!property.set)
        {
            RefuseReadOnly(property.name);
        }
        if (property.IsUnknownField() && !areUnknownFieldsEnabled)
        {
            RefuseUnknownField(property.name);
        }
    }
    [[noreturn]] static void RefuseReadOnly(const std::string& name);
    [[noreturn]] static void RefuseUnknownField(const std::string& name);

    std::string name;
    std::string value;
};

} // namespace Velmora::Cli
