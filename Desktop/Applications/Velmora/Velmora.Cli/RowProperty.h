#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "DataModels/RecordField.h"

#include "Output.h"
#include "PropertyValue.h"

namespace Velmora::Cli
{

// One property of a row view model under its own name: read for show, list and --json, written by set
// through the row's setter, so that the record checks the value and the document is marked modified.
template <class Row> struct RowProperty
{
    std::string name;
    PropertyKind kind;
    std::function<Output::Json(const Row&)> get;
    // Empty for a read-only property.
    std::function<void(Row&, std::string_view text)> set;

    // A field whose meaning is not known; setting it needs the validation check off.
    bool isUnknownField = false;

    bool IsUnknownField() const { return isUnknownField; }
};

namespace Detail
{

template <class T> constexpr PropertyKind KindOf()
{
    if constexpr (std::is_same_v<T, bool>)
    {
        return PropertyKind::Boolean;
    }
    else if constexpr (std::is_same_v<T, int>)
    {
        return PropertyKind::Integer;
    }
    else if constexpr (std::is_same_v<T, std::uint32_t>)
    {
        return PropertyKind::Unsigned;
    }
    else if constexpr (std::is_same_v<T, double>)
    {
        return PropertyKind::Real;
    }
    else
    {
        static_assert(std::is_same_v<T, stdext::tstring>);
        return PropertyKind::Text;
    }
}

template <class T> Output::Json ToJson(const T& value)
{
    if constexpr (std::is_same_v<T, stdext::tstring>)
    {
        return Output::ToText(value);
    }
    else
    {
        return value;
    }
}

template <class T> T Parse(PropertyKind kind, std::string_view name, std::string_view text)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        return PropertyValue::ParseBoolean(name, text);
    }
    else if constexpr (std::is_same_v<T, int>)
    {
        return kind == PropertyKind::Key ? PropertyValue::ParseKey(name, text)
                                         : PropertyValue::ParseInteger(name, text);
    }
    else if constexpr (std::is_same_v<T, std::uint32_t>)
    {
        return PropertyValue::ParseUnsigned(name, text);
    }
    else if constexpr (std::is_same_v<T, double>)
    {
        return PropertyValue::ParseReal(name, text);
    }
    else
    {
        return PropertyValue::ParseText(text);
    }
}

} // namespace Detail

// A read-only property.
template <class Row, class T> RowProperty<Row> MakeProperty(std::string name, T (Row::*get)() const)
{
    return {std::move(name),
            Detail::KindOf<T>(),
            [get](const Row& row) { return Detail::ToJson((row.*get)()); },
            {},
            false};
}

// A property with its setter; kind Key reads note names as well as numbers.
template <class Row, class T, class Argument>
RowProperty<Row> MakeProperty(std::string name, T (Row::*get)() const, void (Row::*set)(Argument),
                              PropertyKind kind = Detail::KindOf<T>())
{
    RowProperty<Row> property = MakeProperty(std::move(name), get);
    property.kind = kind;
    property.set = [set, kind, name = property.name](Row& row, std::string_view text)
    { (row.*set)(Detail::Parse<std::decay_t<Argument>>(kind, name, text)); };
    return property;
}

namespace Detail
{

constexpr PropertyKind KindOf(Core::DataModels::FieldType type)
{
    using Core::DataModels::FieldType;
    switch (type)
    {
    case FieldType::Integer:
        return PropertyKind::Integer;
    case FieldType::Key:
        return PropertyKind::Key;
    case FieldType::Boolean:
        return PropertyKind::Boolean;
    case FieldType::Coefficient:
        return PropertyKind::Real;
    case FieldType::Identifier:
    case FieldType::Text:
        return PropertyKind::Text;
    default:
        return PropertyKind::Unsigned;
    }
}

// A record field's value as the row presents it: a coefficient as its real value, an identifier and the name
// as text.
template <class Row> Output::Json GetField(const Row& row, typename Row::Field field)
{
    using Core::DataModels::FieldType;
    const std::int64_t value = row.GetField(field);
    switch (Row::Record::FieldOf(field).type)
    {
    case FieldType::Integer:
    case FieldType::Key:
        return static_cast<int>(value);
    case FieldType::Boolean:
        return value != 0;
    case FieldType::Coefficient:
        if constexpr (requires { row.GetCoefficient(field); })
        {
            return row.GetCoefficient(field);
        }
        break;
    case FieldType::Identifier:
        if constexpr (requires { row.GetIdentifier(field); })
        {
            return Output::ToText(row.GetIdentifier(field));
        }
        break;
    case FieldType::Text:
        if constexpr (requires { row.GetName(); })
        {
            return Output::ToText(row.GetName());
        }
        break;
    default:
        break;
    }
    return static_cast<std::uint32_t>(value);
}

template <class Row>
void SetField(Row& row, typename Row::Field field, std::string_view name, std::string_view text)
{
    const PropertyKind kind = KindOf(Row::Record::FieldOf(field).type);
    switch (kind)
    {
    case PropertyKind::Boolean:
        row.SetField(field, Parse<bool>(kind, name, text) ? 1 : 0);
        return;
    case PropertyKind::Integer:
    case PropertyKind::Key:
        row.SetField(field, Parse<int>(kind, name, text));
        return;
    case PropertyKind::Unsigned:
        row.SetField(field, Parse<std::uint32_t>(kind, name, text));
        return;
    case PropertyKind::Real:
        if constexpr (requires { row.SetCoefficient(field, 0.0); })
        {
            row.SetCoefficient(field, Parse<double>(kind, name, text));
        }
        return;
    case PropertyKind::Text:
        if constexpr (requires { row.SetIdentifier(field, stdext::tstring()); })
        {
            row.SetIdentifier(field, Parse<stdext::tstring>(kind, name, text));
        }
        else if constexpr (requires { row.SetName(stdext::tstring()); })
        {
            row.SetName(Parse<stdext::tstring>(kind, name, text));
        }
        return;
    }
}

} // namespace Detail

// A row whose fields set can write: a row view model, not a RecordRow.
template <class Row>
concept SettableRow = requires(Row& row, typename Row::Field field)
{
    row.SetField(field, std::int64_t{});
};

// A property for each field of the row's record, in the record table's order, under the field's name; a row
// that cannot be written has read-only properties.
template <class Row> void AppendFieldProperties(std::vector<RowProperty<Row>>& properties)
{
    for (std::size_t position = 0; position < Row::Record::Fields.size(); ++position)
    {
        const auto field = static_cast<typename Row::Field>(position);
        const Core::DataModels::RecordField& recordField = Row::Record::Fields[position];
        RowProperty<Row> property{std::string(recordField.name.begin(), recordField.name.end()),
                                  Detail::KindOf(recordField.type),
                                  [field](const Row& row) { return Detail::GetField(row, field); },
                                  {},
                                  recordField.IsUnknown()};
        if constexpr (SettableRow<Row>)
        {
            if (recordField.IsSettable())
            {
                property.set = [field, name = property.name](Row& row, std::string_view text)
                { Detail::SetField(row, field, name, text); };
            }
        }
        properties.push_back(std::move(property));
    }
}

} // namespace Velmora::Cli
