#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QObject>

namespace Velmora::Desktop::Testing
{

// The Qt Test classes of the program by name, so that CTest runs each as a test of its own
// ("Velmora.Desktop.Tests NameTests"); registered by VELMORA_DESKTOP_TEST in each test file.
class TestRegistry
{
public:
    using Factory = std::function<std::unique_ptr<QObject>()>;

    static std::map<std::string, Factory>& GetFactories();

    struct Registration
    {
        Registration(const std::string& name, Factory factory);
    };
};

} // namespace Velmora::Desktop::Testing

#define VELMORA_DESKTOP_TEST(TestClass)                                                                      \
    static const ::Velmora::Desktop::Testing::TestRegistry::Registration TestClass##Registration(            \
        #TestClass, [] { return std::make_unique<TestClass>(); })
