/*
 * Pins down how errno values become Win32 codes and how such a code becomes an exception. A table
 * covers the plain mapping, and separate tests cover the cases that need more than the number: a
 * failed lock, and a missing entry whose folder may be missing too. The last test takes ENOSPC all
 * the way from errno to the raised ComException.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/SystemError.h"
#include "TestSupport/TemporaryFolder.h"

namespace Orbilex::Core
{
namespace
{

struct ErrnoCase
{
    int errorNumber;
    std::uint32_t win32Error;
};

// Googletest runs the test body once for each ErrnoCase in the Mapping list below, so a new
// mapping needs only a new row.
class SystemErrorTable : public testing::TestWithParam<ErrnoCase>
{
};

TEST_P(SystemErrorTable, MapsTheErrorNumberToItsWin32Code)
{
    EXPECT_EQ(SystemError::ToWin32(GetParam().errorNumber), GetParam().win32Error);
}

// The mapping is not reversible: EACCES, EPERM and EISDIR all give 5. The last three rows give 31,
// the general failure.
INSTANTIATE_TEST_SUITE_P(Mapping, SystemErrorTable,
                         testing::Values(ErrnoCase{0, 0}, ErrnoCase{ENOENT, 2}, ErrnoCase{ENOTDIR, 3},
                                         ErrnoCase{EACCES, 5}, ErrnoCase{EPERM, 5}, ErrnoCase{EISDIR, 5},
                                         ErrnoCase{EROFS, 19}, ErrnoCase{EEXIST, 80}, ErrnoCase{EINVAL, 87},
                                         ErrnoCase{ENOSPC, 112}, ErrnoCase{EDQUOT, 112},
                                         ErrnoCase{ENAMETOOLONG, 206}, ErrnoCase{EMFILE, 4},
                                         ErrnoCase{ENFILE, 4}, ErrnoCase{ENOMEM, 14}, ErrnoCase{EIO, 1117},
                                         ErrnoCase{EWOULDBLOCK, 31}, ErrnoCase{EFBIG, 31},
                                         ErrnoCase{EXDEV, 31}));

TEST(SystemError, WouldBlockFromTheLockIsASharingViolation)
{
    // The same EWOULDBLOCK gives 31 in the table above; only coming from a lock does it mean that
    // someone else holds the file.
    EXPECT_EQ(SystemError::ToWin32FromLock(EWOULDBLOCK), 32u);
    EXPECT_EQ(SystemError::ToWin32FromLock(ENOLCK), 31u);
    EXPECT_EQ(SystemError::ToWin32FromLock(0), 0u);
}

TEST(SystemError, MissingEntryTellsAMissingFileFromAMissingFolder)
{
    const Velmora::TestSupport::TemporaryFolder folder;
    EXPECT_EQ(SystemError::ToWin32(ENOENT, folder.Path("absent.img")), 2u);
    EXPECT_EQ(SystemError::ToWin32(ENOENT, folder.Path("absent/absent.img")), 3u);
    // A bare name has no folder part that could be missing, so the code stays 2.
    EXPECT_EQ(SystemError::ToWin32(ENOENT, "relative-file-in-the-working-folder"), 2u);
    // The path does not alter EACCES, which stays 5 although the folder is missing here too.
    EXPECT_EQ(SystemError::ToWin32(EACCES, folder.Path("absent/absent.img")), 5u);
}

TEST(SystemError, RaisesTheHresultFormAndNothingForZero)
{
    EXPECT_NO_THROW(SystemError::ThrowIfError(0));
    try
    {
        // ENOSPC maps to 112, which is 0x70, hence the result code 0x80070070. The exception must
        // report the file name and line passed in here.
        SystemError::ThrowIfError(SystemError::ToWin32(ENOSPC), {"FileStream.cpp", 42});
        FAIL() << "no exception";
    }
    catch (const ComException& exception)
    {
        EXPECT_EQ(exception.GetResultCode(), static_cast<HRESULT>(0x80070070));
        EXPECT_EQ(exception.GetDescription(), L"There is not enough space on the disk.\r\n");
        EXPECT_EQ(exception.GetFileName(), L"FileStream.cpp");
        EXPECT_EQ(exception.GetLineNumber(), 42);
    }
}

} // namespace
} // namespace Orbilex::Core
