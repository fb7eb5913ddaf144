#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "History/PairIdentity.h"

namespace Velmora::Core::History::Testing
{
namespace
{

TEST(PairIdentityTest, TheFilesystemAndThePathInsideItRecogniseAPair)
{
    struct Case
    {
        const char* filesystem;
        const char* mountPoint;
        const char* folder;
        const char* key;
    };
    const Case cases[] = {
        {"uuid-1A2B-3C4D", "/media/anna/CARD", "/media/anna/CARD/sounds", "uuid-1A2B-3C4D:/sounds"},
        // The same card in another reader, mounted elsewhere.
        {"uuid-1A2B-3C4D", "/mnt/sd", "/mnt/sd/sounds", "uuid-1A2B-3C4D:/sounds"},
        {"uuid-1A2B-3C4D", "/mnt/sd/", "/mnt/sd/sounds/", "uuid-1A2B-3C4D:/sounds"},
        {"uuid-1A2B-3C4D", "/mnt/sd", "/mnt/sd", "uuid-1A2B-3C4D:/"},
        {"uuid-1A2B-3C4D", "/mnt/sd", "/mnt/sd/a/../pads", "uuid-1A2B-3C4D:/pads"},
        // Another card with the same folder is another pair.
        {"uuid-9F9F-0000", "/mnt/sd", "/mnt/sd/sounds", "uuid-9F9F-0000:/sounds"},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(PairIdentity(test.filesystem, test.mountPoint, test.folder).GetKey(), test.key)
            << test.folder;
    }
}

TEST(PairIdentityTest, AFolderOnThisSystemIsNamedInsideItsMountPoint)
{
    const std::filesystem::path here = std::filesystem::current_path();
    const PairIdentity identity = PairIdentity::Of(here / "not-made-yet" / "card");
    EXPECT_FALSE(identity.GetFilesystem().empty());
    const std::string inside = identity.GetPathInside();
    // The path inside the mount point is a tail of the folder's full path.
    EXPECT_TRUE((std::filesystem::weakly_canonical(here).string() + "/not-made-yet/card").ends_with(inside))
        << inside;
    EXPECT_EQ(PairIdentity::Of(here / "not-made-yet" / "card").GetKey(), identity.GetKey());
}

} // namespace
} // namespace Velmora::Core::History::Testing
