/*
 * Holds the test class factories by name, filled during static initialisation.
 */
#include "Tests/TestRegistry.h"

#include <utility>

namespace Velmora::Desktop::Testing
{

std::map<std::string, TestRegistry::Factory>& TestRegistry::GetFactories()
{
    // Built on first use, whichever file registers first.
    static std::map<std::string, Factory> factories;
    return factories;
}

TestRegistry::Registration::Registration(const std::string& name, Factory factory)
{
    // A name already present keeps its first factory.
    GetFactories().emplace(name, std::move(factory));
}

} // namespace Velmora::Desktop::Testing
