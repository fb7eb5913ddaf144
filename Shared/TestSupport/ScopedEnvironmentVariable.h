#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace Velmora::TestSupport
{

// Sets (or, for a null value, removes) an environment variable while it lives, then puts back what
// was there. Only for the test's own thread, before it starts others that read the environment.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable(const char* name, const char* value) : name(name)
    {
        if (const char* before = std::getenv(name))
        {
            previous = before;
        }
        Set(value);
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;
    ~ScopedEnvironmentVariable() { Set(previous ? previous->c_str() : nullptr); }

private:
    void Set(const char* value)
    {
        if (value != nullptr)
        {
            ::setenv(name, value, 1);
        }
        else
        {
            ::unsetenv(name);
        }
    }

    const char* name;
    std::optional<std::string> previous;
};

} // namespace Velmora::TestSupport
