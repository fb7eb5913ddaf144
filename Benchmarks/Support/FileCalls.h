#pragma once

#include <string>
#include <vector>

namespace Velmora::Benchmarks
{

// The plain system calls that the baselines of file work are made of: what reading a file and writing one
// safely take at the least.
class FileCalls
{
public:
    FileCalls() = delete;

    // The whole file in one read.
    static void Read(const std::string& path, std::vector<char>& bytes);
    // The whole file in one write, then flushed.
    static void WriteFlushed(const std::string& path, const std::vector<char>& bytes);
    static void FlushFolder(const std::string& path);
    // A file replaced safely: written under another name and flushed, renamed over the file, and the folder
    // flushed.
    static void ReplaceSafely(const std::string& folder, const std::string& name,
                              const std::vector<char>& bytes);
};

} // namespace Velmora::Benchmarks
