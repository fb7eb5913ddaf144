// Load and Save of the full pair with the page cache warm, against the least that reading the two files
// and writing them back safely takes: one read and one write of each, the flush of each new file and of
// the folder that makes the renamed files durable.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include <benchmark/benchmark.h>

#include "DataModels/SampleImage.h"
#include "Support/ImageFixture.h"
#include "Support/RatioReporter.h"

namespace
{

using Velmora::Benchmarks::ImageFixture;
using Velmora::Benchmarks::RatioReporter;
using Velmora::Core::DataModels::SampleImage;

int Require(int result, const char* what)
{
    if (result < 0)
    {
        throw std::system_error(errno, std::generic_category(), what);
    }
    return result;
}

// The whole file in one read.
void ReadFile(const std::string& path, std::vector<char>& bytes)
{
    const int file = Require(::open(path.c_str(), O_RDONLY | O_CLOEXEC), "open");
    bytes.resize(static_cast<std::size_t>(Require(static_cast<int>(::lseek(file, 0, SEEK_END)), "lseek")));
    Require(static_cast<int>(::pread(file, bytes.data(), bytes.size(), 0)), "read");
    ::close(file);
}

// The whole file in one write, then flushed.
void WriteFile(const std::string& path, const std::vector<char>& bytes)
{
    const int file = Require(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644), "open");
    Require(static_cast<int>(::write(file, bytes.data(), bytes.size())), "write");
    Require(::fsync(file), "fsync");
    ::close(file);
}

void FlushFolder(const std::string& path)
{
    const int folder = Require(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), "open");
    Require(::fsync(folder), "fsync");
    ::close(folder);
}

void ReadAndWriteFiles(benchmark::State& state)
{
    const std::string folder = ImageFixture::GetFullPairFolder().GetPath().string();
    std::vector<char> meta;
    std::vector<char> sample;
    for (auto _ : state)
    {
        ReadFile(folder + "/META.IMG", meta);
        ReadFile(folder + "/SAMPLE.IMG", sample);
        WriteFile(folder + "/META.IMG.copy", meta);
        WriteFile(folder + "/SAMPLE.IMG.copy", sample);
        FlushFolder(folder);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(meta.size() + sample.size()));
}

void LoadAndSave(benchmark::State& state)
{
    const stdext::tstring folder = ImageFixture::GetFullPairFolder().Join("");
    SampleImage image;
    for (auto _ : state)
    {
        image.Load(folder);
        image.Save(folder);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(SampleImage::SampleDataSize));
}

BENCHMARK(ReadAndWriteFiles)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndSave)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RatioReporter::Run(
        argc, argv,
        {RatioReporter::Slowdown("ReadAndWriteFiles", "LoadAndSave", RatioReporter::Bound::AtMost, 1.3,
                                 RatioReporter::Clock::Real)});
}
