#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::Tools
{

// The key zones of a multisample built from WAVE files, one zone per file, each at the file's
// original key. Both shells build it before they change anything, and apply it only when it was
// not refused.
class KeyMap
{
public:
    struct File
    {
        stdext::tstring fileName;
        std::optional<int> originalKey;
        int channelCount = 1;
    };

    struct Zone
    {
        std::size_t fileIndex;
        int originalKey;
        int topKey;
        // The zone's Pitch and Level, in the units of KeyAudition.
        int pitch = 0;
        int level = 0;
    };

    // One reason the files cannot be mapped, naming the files concerned.
    struct Refusal
    {
        std::vector<std::size_t> fileIndices;
        stdext::tstring message;
    };

    // One multisample to build: every zone plays the sample of the file's given channel, or the
    // file's only sample for a mono file.
    struct Layer
    {
        stdext::tstring name;
        int channel;
    };

    // Refuses files without a key (0 to 127), and files that share a key, all of them listed; and
    // an empty list of files.
    explicit KeyMap(std::span<const File> files);
    // Zones worked out elsewhere (from an instrument's regions), sorted by top key; isStereo makes the
    // two layers of GetLayers.
    KeyMap(std::vector<Zone> zones, bool isStereo);

    bool IsRefused() const { return !refusals.empty(); }
    const std::vector<Refusal>& GetRefusals() const { return refusals; }
    // Sorted by key; empty when refused.
    const std::vector<Zone>& GetZones() const { return zones; }

    // NAME when every file is mono. Any stereo file makes two multisamples with the same zones,
    // NAME-L on the left channels and NAME-R on the right, named as stereo samples are: the first
    // 22 characters of NAME and the suffix, so that the suffix survives the 24-byte name field.
    std::vector<Layer> GetLayers(const stdext::tstring& name) const;

    // Halfway between two zones' keys, rounded down: the upper key of each zone is
    // (its key + the next zone's key) / 2 in integer division. An odd number of keys between two
    // zones' keys thus splits evenly but for the middle one, which the lower zone takes; the last
    // zone reaches 127.
    static int GetTopKey(int key, int nextKey);

private:
    void RefuseFilesWithoutKey(std::span<const File> files);
    void RefuseSharedKeys(std::span<const File> files);

    std::vector<Zone> zones;
    std::vector<Refusal> refusals;
    bool isStereo = false;
};

} // namespace Velmora::Core::Tools
