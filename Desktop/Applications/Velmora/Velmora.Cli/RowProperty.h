#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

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

    // Fields whose meaning is not known; setting them needs the validation check off.
    bool IsUnknownField() const { return name.starts_with("Unknown"); }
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
            {}};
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

} // namespace Velmora::Cli
