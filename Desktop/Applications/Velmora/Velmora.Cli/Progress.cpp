#include "Progress.h"

namespace Velmora::Cli
{
namespace
{
// Carriage return, then erase to the end of the line.
constexpr std::string_view EraseLine = "\r\x1b[K";
} // namespace

Progress::Progress(std::ostream& errors, bool isEnabled) : errors(errors), isEnabled(isEnabled) {}

Progress::~Progress()
{
    Clear();
}

void Progress::Show(std::string_view text)
{
    if (!isEnabled)
    {
        return;
    }
    errors << EraseLine << text << std::flush;
    isShown = true;
}

void Progress::Clear()
{
    if (isShown)
    {
        errors << EraseLine << std::flush;
        isShown = false;
    }
}

} // namespace Velmora::Cli
