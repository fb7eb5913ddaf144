#pragma once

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
