#pragma once

#include <cstddef>
#include <cstdint>

// The named accessors of a record's field, forwarded to the record's field table: Get<Name>() reads the field
// as the type the callers use, and Set<Name>(value) goes through the record's checked Set(Field, value).
// The record declares its Field enumeration, Get(Field) and Set(Field, std::int64_t); the facts of each field
// (offset, width, range, check) stay in its table line.
#define VELMORA_RECORD_GETTER(Type, Name)                                                                    \
    Type Get##Name() const                                                                                   \
    {                                                                                                        \
        return static_cast<Type>(Get(Field::Name));                                                          \
    }

#define VELMORA_RECORD_ACCESSORS(Type, Name)                                                                 \
    VELMORA_RECORD_GETTER(Type, Name)                                                                        \
    bool Set##Name(Type value)                                                                               \
    {                                                                                                        \
        return Set(Field::Name, static_cast<std::int64_t>(value));                                           \
    }

// What every record has over its table: FieldOf(field), the field's table line (the record's Fields are in
// the order of its Field enumeration), and Get(field), the number stored in the field.
#define VELMORA_RECORD_TABLE_ACCESS()                                                                        \
    static constexpr const RecordField& FieldOf(Field field)                                                 \
    {                                                                                                        \
        return Fields[static_cast<std::size_t>(field)];                                                      \
    }                                                                                                        \
    std::int64_t Get(Field field) const                                                                      \
    {                                                                                                        \
        return bytes.GetField(FieldOf(field));                                                               \
    }
