#include "Application.h"

#include <string>
#include <vector>

#include "CommandLine.h"
#include "ErrorReport.h"

namespace Velmora::Cli
{

int Application::Run(int argc, char** argv)
{
    const Terminal terminal;
    try
    {
        const GlobalOptions options;
        Session session(terminal, options);
        return static_cast<int>(CommandLine(session).Run(std::vector<std::string>(argv + 1, argv + argc)));
    }
    catch (...)
    {
        return static_cast<int>(ErrorReport::ReportCurrent(terminal.GetErrors()));
    }
}

} // namespace Velmora::Cli
