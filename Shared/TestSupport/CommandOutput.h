#pragma once

#include <string>

namespace Velmora::TestSupport
{

// What a shell command line writes to standard output, for asking other tools (sox, soxi) about files a
// test made; empty when the command cannot be started.
std::string CommandOutput(const std::string& command);

} // namespace Velmora::TestSupport
