#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "CommandError.h"
#include "RowProperties.h"
#include "StoredValue.h"

namespace Velmora::Core::ViewModels
{
class PairedSampleEdit;
}

namespace Velmora::Cli
{

// PROP=VALUE from the command line, set through the row's setter. Names are checked before anything is
// opened; fields named Unknown… are set only with --unknown-fields, which turns the records' validation check
// off. No value is changed without a word: a value the row would store otherwise is refused (the row is put
// back as it was), or with --clamp stored and reported, and the fields the setter moved along are listed.
class PropertyAssignment
{
public:
    // The row being set, as errors name it ("sample 1"), whether a value the row stores otherwise is
    // accepted, and where the notes go.
    struct Context
    {
        std::wstring row;
        bool isClampAccepted = false;
        std::ostream& notes;
    };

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
                      const std::vector<PropertyAssignment>& assignments, Row& row, const Context& context)
    {
        // A refusal puts back the whole row, also what the assignments before it set.
        const Output::Json start = RowProperties::ToJson(properties, row);
        for (const auto& assignment : assignments)
        {
            assignment.ApplyOne(properties, RowProperties::Find(properties, assignment.name), row, start,
                                context);
        }
    }

    // Sets the assignments on the pair's named sample and then what they made of its paired properties on
    // the other side (PairedSampleEdit).
    static void ApplyToPair(const Core::ViewModels::PairedSampleEdit& pair,
                            const std::vector<PropertyAssignment>& assignments, const Context& context);

private:
    template <class Row>
    void ApplyOne(const std::vector<RowProperty<Row>>& properties, const RowProperty<Row>& property, Row& row,
                  const Output::Json& start, const Context& context) const
    {
        if (name == "Name" && !context.isClampAccepted)
        {
            if (const auto problem = StoredValue::FindNameProblem(value))
            {
                Refuse(context, *problem);
            }
        }
        const Output::Json before = RowProperties::ToJson(properties, row);
        RunNamed(context, [&] { property.set(row, value); });
        const Output::Json after = RowProperties::ToJson(properties, row);
        if (const auto difference = StoredValue::FindDifference(property.kind, name, value, before, after))
        {
            if (!context.isClampAccepted)
            {
                Restore(properties, row, start);
                Refuse(context, *difference);
            }
            ReportStored(context, after.at(name));
        }
        for (const auto& other : properties)
        {
            if (other.set && other.name != name && before.at(other.name) != after.at(other.name))
            {
                ReportMoved(context, other.name, before.at(other.name), after.at(other.name));
            }
        }
    }

    // The settable fields back to their values at the start, in the order the row declares them, which sets
    // the start and end before the addresses that follow them.
    template <class Row>
    static void Restore(const std::vector<RowProperty<Row>>& properties, Row& row, const Output::Json& start)
    {
        for (const auto& property : properties)
        {
            if (property.set && property.get(row) != start.at(property.name))
            {
                property.set(row, Output::ToText(start.at(property.name)));
            }
        }
    }

    // Runs the setter; what it throws names the row, the property and the value before the library's text.
    void RunNamed(const Context& context, const std::function<void()>& set) const;
    [[noreturn]] void Refuse(const Context& context, const std::string& reason) const;
    void ReportStored(const Context& context, const Output::Json& stored) const;
    void ReportMoved(const Context& context, const std::string& field, const Output::Json& before,
                     const Output::Json& after) const;
    std::wstring NameSubject(const Context& context) const;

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
