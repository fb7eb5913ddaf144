#pragma once

#include <string_view>

namespace Velmora::Fuzz
{

// Stops the run with the message when the condition does not hold; libFuzzer keeps the input as a crash.
void FuzzCheck(bool condition, std::string_view message);

} // namespace Velmora::Fuzz
