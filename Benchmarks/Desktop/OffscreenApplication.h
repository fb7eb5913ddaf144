#pragma once

#include <QApplication>

namespace Velmora::Benchmarks
{

// The application the desktop benchmarks draw in: the offscreen platform, as no display is needed, and
// the virtual audio endpoints, as no sound is made; either can be chosen otherwise through its variable.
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
        if (qEnvironmentVariableIsEmpty("VELMORA_AUDIO"))
        {
            qputenv("VELMORA_AUDIO", "virtual");
        }
        return argc;
    }
};

} // namespace Velmora::Benchmarks
