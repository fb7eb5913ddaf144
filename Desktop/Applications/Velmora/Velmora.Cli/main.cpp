#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <string>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/TextHelpers.h"

namespace
{

using Velmora::Core::DataModels::SampleImage;

constexpr const char* DefaultFolder = "velmora-demo";

// The four bytes of an id as they stand in the file.
std::string IdText(std::uint32_t id)
{
    std::string text;
    for (int shift = 0; shift < 32; shift += 8)
    {
        text += static_cast<char>((id >> shift) & 0xFF);
    }
    return text;
}

void PrintId(const char* name, std::uint32_t id)
{
    std::cout << std::left << std::setw(14) << name << "0x" << std::right << std::hex << std::uppercase
              << std::setw(8) << std::setfill('0') << id << std::dec << std::setfill(' ') << " (\""
              << IdText(id) << "\")\n";
}

void PrintValue(const char* name, std::uint32_t value)
{
    std::cout << std::left << std::setw(14) << name << value << '\n';
}

// Writes an empty image pair into the folder, reads it back and prints what it holds.
void RunDemo(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const stdext::tstring path = stdext::from_utf8(folder);
    SampleImage image;
    image.Save(path);
    image.Load(path);

    const auto& header = image.GetMetaImageHeader();
    std::cout << "Empty image pair written to " << folder << "\n";
    PrintId("MakerId", header.GetMakerId());
    PrintId("FormatId", header.GetFormatId());
    PrintValue("Unknown1", header.GetUnknown1());
    PrintValue("Unknown2", header.GetUnknown2());
    PrintValue("Multisamples", header.GetMultisampleCount());
    PrintValue("Indices", header.GetIndexCount());
    PrintValue("Samples", header.GetSampleCount());
}

std::string WithoutLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    {
        text.pop_back();
    }
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2 || argc > 3 || std::string(argv[1]) != "demo")
    {
        std::cerr << "usage: velmora demo [FOLDER]\n";
        return 2;
    }
    try
    {
        RunDemo(argc == 3 ? argv[2] : DefaultFolder);
        return 0;
    }
    catch (const Orbilex::Core::ComException& exception)
    {
        std::cerr << "velmora: " << WithoutLineEnd(stdext::to_utf8(exception.GetDescription())) << '\n';
    }
    catch (const std::exception& exception)
    {
        std::cerr << "velmora: " << exception.what() << '\n';
    }
    return 1;
}
