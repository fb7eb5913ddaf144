#pragma once

// The named accessors of one tapping flag, Is<Target>TappingEnabled and SetIs<Target>TappingEnabled, as the
// bindings and the shells name them; both forward to the flag array behind IsTappingEnabled.
#define VELMORA_TAPPING_FLAG(Target)                                                                         \
    bool Is##Target##TappingEnabled() const                                                                  \
    {                                                                                                        \
        return IsTappingEnabled(TappingTarget::Target);                                                      \
    }                                                                                                        \
    void SetIs##Target##TappingEnabled(bool value)                                                           \
    {                                                                                                        \
        SetIsTappingEnabled(TappingTarget::Target, value);                                                   \
    }
