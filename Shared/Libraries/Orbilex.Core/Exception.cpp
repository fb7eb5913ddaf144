/*
 * Holds a description and a source position, and renders them together with the name of the
 * exception's class. GetReport takes that name from what(), which works it out on the first call
 * and caches it.
 */
#include "Orbilex/Core/Exception.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "Orbilex/Core/TextHelpers.h"

namespace Orbilex::Core
{

namespace
{

// The form that the run-time type information of the original platform prints.
std::string DescribeClass(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it has to be released with free.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return std::string("class ") + (status == 0 && demangled ? demangled.get() : type.name());
}

} // namespace

Exception::Exception(const tstring& description, const tstring& fileName, std::int32_t lineNumber)
    : description(description), fileName(fileName), lineNumber(lineNumber)
{
}

const char* Exception::what() const noexcept
{
    try
    {
        if (className.empty())
        {
            // Done here and not in the constructor, where typeid would still name the base class.
            className = DescribeClass(typeid(*this));
        }
        return className.c_str();
    }
    catch (...)
    {
        // A literal needs no memory, so this works even when building the name ran out of it.
        return "class Orbilex::Core::Exception";
    }
}

tstring Exception::GetReport() const
{
    return L"Exception: " + stdext::to_tstring(std::string(what())) + L"\nDescription: " + description +
           L"\nLocation: " + fileName + L"(" + stdext::to_tstring(lineNumber) + L")\n";
}

} // namespace Orbilex::Core
