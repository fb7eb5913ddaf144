#pragma once

#include <QApplication>

namespace Velmora::Benchmarks
{

// The application the desktop benchmarks draw in: the offscreen platform, as no display is needed, unless
// QT_QPA_PLATFORM chooses another.
class OffscreenApplication : public QApplication
{
public:
    OffscreenApplication(int& argc, char** argv) : QApplication(Prepare(argc), argv) {}

private:
    static int& Prepare(int& argc)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return argc;
    }
};

} // namespace Velmora::Benchmarks
