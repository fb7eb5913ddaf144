/*
 * Checks how a list of files, each with an optional key and a channel count, becomes the zones of
 * a keyboard, or is refused with reasons. Accepted files are sorted by key and each zone reaches
 * halfway to the next one, the last up to key 127. A refused list has no zones, and its refusals
 * point back to the files by their position in the input. Channel counts matter only for the
 * layers, which are asked for separately with a base name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Tools/KeyMap.h"

namespace Velmora::Core::Tools
{
namespace
{

using testing::ElementsAre;
using testing::Field;

// Names the files by position, file0.wav, file1.wav and so on, so the refusal messages can be
// matched to the input. All files start as mono.
std::vector<KeyMap::File> MonoFiles(std::initializer_list<std::optional<int>> keys)
{
    std::vector<KeyMap::File> files;
    for (const auto& key : keys)
    {
        files.push_back({L"/in/file" + std::to_wstring(files.size()) + L".wav", key, 1});
    }
    return files;
}

MATCHER_P3(IsZone, fileIndex, originalKey, topKey, "")
{
    // The file index is the position in the input list, not in the sorted zones. The cast keeps
    // the comparison with the unsigned index free of mixed signs.
    return arg.fileIndex == static_cast<std::size_t>(fileIndex) && arg.originalKey == originalKey &&
           arg.topKey == topKey;
}

TEST(KeyMap, SortsZonesByKeyWithTopKeysHalfwayToTheNext)
{
    const auto files = MonoFiles({64, 60, 72, 61});
    const KeyMap keyMap(files);
    ASSERT_FALSE(keyMap.IsRefused());
    // Sorted, the keys are 60, 61, 64 and 72. Halfway rounded down gives top keys (60 + 61) / 2 =
    // 60, (61 + 64) / 2 = 62 and (64 + 72) / 2 = 68, and the last zone takes the rest up to 127.
    EXPECT_THAT(keyMap.GetZones(),
                ElementsAre(IsZone(1, 60, 60), IsZone(3, 61, 62), IsZone(0, 64, 68), IsZone(2, 72, 127)));
}

TEST(KeyMap, OneFileCoversTheWholeKeyboard)
{
    const auto files = MonoFiles({0});
    EXPECT_THAT(KeyMap(files).GetZones(), ElementsAre(IsZone(0, 0, 127)));
}

TEST(KeyMap, HalfwayRoundsDownSoTheLowerZoneTakesTheMiddleKey)
{
    const struct
    {
        int key, nextKey, topKey;
    } cases[] = {{60, 61, 60}, {60, 62, 61},    {60, 63, 61}, {60, 64, 62},
                 {0, 127, 63}, {126, 127, 126}, {0, 1, 0}};
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(KeyMap::GetTopKey(testCase.key, testCase.nextKey), testCase.topKey)
            << testCase.key << " " << testCase.nextKey;
    }
    // Each zone keeps its own key, and the keys between two zones split evenly or one more below.
    for (int key = 0; key < 127; ++key)
    {
        // Runs through every pair of keys in ascending order, so neighbours with no key between
        // them are covered too.
        for (int nextKey = key + 1; nextKey <= 127; ++nextKey)
        {
            const int topKey = KeyMap::GetTopKey(key, nextKey);
            ASSERT_GE(topKey, key);
            ASSERT_LT(topKey, nextKey);
            // Counts only the keys strictly between the two. For 60 and 64 the top key is 62: the
            // lower zone gains 61 and 62, the upper zone 63.
            const int lowerShare = topKey - key;
            const int upperShare = nextKey - 1 - topKey;
            ASSERT_TRUE(lowerShare == upperShare || lowerShare == upperShare + 1) << key << " " << nextKey;
        }
    }
}

TEST(KeyMap, RefusesSharedAndMissingKeysListingEveryFile)
{
    const auto files = MonoFiles({60, std::nullopt, 62, 60, 130, 60, 62});
    const KeyMap keyMap(files);
    ASSERT_TRUE(keyMap.IsRefused());
    EXPECT_TRUE(keyMap.GetZones().empty());
    using Refusal = KeyMap::Refusal;
    // Files with a missing or impossible key come first, in input order, then one refusal for each
    // shared key, in key order. A group names all its files, so the three files on key 60 make one
    // message, not three.
    EXPECT_THAT(
        keyMap.GetRefusals(),
        ElementsAre(
            Field(&Refusal::message,
                  L"file1.wav: no key in its name (such as Piano_C4.wav or bass 40.wav) or its smpl chunk"),
            Field(&Refusal::message, L"file4.wav: key 130 lies outside 0 to 127"),
            Field(&Refusal::message, L"file0.wav, file3.wav, file5.wav: all on the same key C4 (60)"),
            Field(&Refusal::message, L"file2.wav, file6.wav: all on the same key D4 (62)")));
    EXPECT_THAT(keyMap.GetRefusals()[2].fileIndices, ElementsAre(0u, 3u, 5u));
}

TEST(KeyMap, RefusesAnEmptyList)
{
    EXPECT_TRUE(KeyMap(std::vector<KeyMap::File>{}).IsRefused());
}

TEST(KeyMap, StereoFilesMakeTwoLayersWithNamesThatKeepTheirSuffix)
{
    auto files = MonoFiles({60, 72});
    EXPECT_THAT(KeyMap(files).GetLayers(L"Piano"), ElementsAre(Field(&KeyMap::Layer::name, L"Piano")));
    // One stereo file among mono ones is enough to split the whole map into a left and a right
    // layer.
    files[1].channelCount = 2;
    const KeyMap keyMap(files);
    const auto layers = keyMap.GetLayers(L"Piano");
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].name, L"Piano-L");
    EXPECT_EQ(layers[0].channel, 0);
    EXPECT_EQ(layers[1].name, L"Piano-R");
    EXPECT_EQ(layers[1].channel, 1);
    // The base name is cut from 27 to 22 characters before the suffix is added, which makes 24 in
    // all. Cutting after adding it would lose the suffix and leave both layers with the same name.
    const auto longLayers = keyMap.GetLayers(L"A Grand Piano In A Big Hall");
    EXPECT_EQ(longLayers[0].name, L"A Grand Piano In A Big-L");
    EXPECT_EQ(longLayers[1].name, L"A Grand Piano In A Big-R");
}

} // namespace
} // namespace Velmora::Core::Tools
