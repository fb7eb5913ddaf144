#include <cstdio>
#include <vector>

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "Tests/TestRegistry.h"
#include "Windows/GuardedApplication.h"

// Runs the test class named by the first argument with the remaining arguments for Qt Test, or every
// class when none is named, under the application object the program uses.
int main(int argc, char** argv)
{
    Velmora::Desktop::GuardedApplication application(argc, argv);
    // The recent folders and other settings go into a folder of the run's own, not the user's.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    auto& factories = Velmora::Desktop::Testing::TestRegistry::GetFactories();
    std::vector<char*> arguments{argv[0]};
    const bool isNamed = argc > 1 && argv[1][0] != '-';
    if (isNamed && factories.count(argv[1]) == 0)
    {
        std::fprintf(stderr, "no test class named %s\n", argv[1]);
        return 1;
    }
    for (int argument = isNamed ? 2 : 1; argument < argc; ++argument)
    {
        arguments.push_back(argv[argument]);
    }
    int failures = 0;
    for (const auto& [name, factory] : factories)
    {
        if (isNamed && name != argv[1])
        {
            continue;
        }
        const auto test = factory();
        failures += QTest::qExec(test.get(), static_cast<int>(arguments.size()), arguments.data());
    }
    return failures == 0 ? 0 : 1;
}
