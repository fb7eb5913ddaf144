#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Orbilex/Core/OutOfRangeException.h"
#include "Orbilex/Core/ResultCodeText.h"
#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Core::DataModels::Testing
{

// Runs the action and checks that it raises a ComException with the code, its system text and, for a
// documented check (a line other than 0), the location line "Location: FILE(LINE)" of the report.
template <class Action>
void ExpectFailure(Action action, Orbilex::Core::HRESULT resultCode, const std::wstring& fileName = {},
                   int line = 0)
{
    try
    {
        action();
        ADD_FAILURE() << "no exception; expected one at line " << line;
    }
    catch (const Orbilex::Core::ComException& exception)
    {
        EXPECT_EQ(exception.GetResultCode(), resultCode) << "line " << line;
        EXPECT_EQ(exception.GetDescription(), Orbilex::Core::FormatResultCode(resultCode));
        if (line != 0)
        {
            const std::wstring location = L"\nLocation: " + fileName + L"(" + std::to_wstring(line) + L")\n";
            EXPECT_NE(exception.GetReport().find(location), std::wstring::npos)
                << stdext::to_utf8(exception.GetReport()) << " lacks " << stdext::to_utf8(location);
        }
    }
}

// As ExpectFailure for an OutOfRangeException, with its value and range texts.
template <class Action>
void ExpectOutOfRange(Action action, const std::wstring& value, const std::wstring& minimum,
                      const std::wstring& maximum, const std::wstring& fileName = {}, int line = 0)
{
    try
    {
        action();
        ADD_FAILURE() << "no exception; expected one at line " << line;
    }
    catch (const Orbilex::Core::OutOfRangeException& exception)
    {
        EXPECT_EQ(exception.GetValue(), value) << "line " << line;
        EXPECT_EQ(exception.GetRangeMinimum(), minimum) << "line " << line;
        EXPECT_EQ(exception.GetRangeMaximum(), maximum) << "line " << line;
        if (line != 0)
        {
            EXPECT_EQ(exception.GetFileName(), fileName);
            EXPECT_EQ(exception.GetLineNumber(), line);
        }
    }
}

} // namespace Velmora::Core::DataModels::Testing
