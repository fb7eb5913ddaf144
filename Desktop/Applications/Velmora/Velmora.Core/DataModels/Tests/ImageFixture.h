#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/TextHelpers.h"

namespace Velmora::Core::DataModels::Testing
{

// Builds small images through the public operations and prints their lists compactly.
class ImageFixture
{
public:
    // Appends a sample of `length` bytes of the value `fill`, named `name`.
    static void AddSample(SampleImage& image, const std::wstring& name, std::uint32_t length,
                          std::uint8_t fill)
    {
        SampleImage::Sample sample;
        sample.SetEndAddress(length - 1);
        sample.SetName(name);
        const std::vector<std::uint8_t> data(length, fill);
        image.InsertSample(sample, data.begin(), data.end(), static_cast<int>(image.GetSamples().size()));
    }

    // Three multisamples whose runs are not in record order:
    //   A owns index records 3-4 (top keys 40, 50; samples 2, 3),
    //   B owns 0-2 (10, 20, 30; samples 0, 3, none), C owns 5 (60; sample 0);
    // and samples s0 to s3 of 10, 20, 30 and 40 bytes.
    static void Build(SampleImage& image)
    {
        for (std::uint32_t s = 0; s < 4; ++s)
        {
            AddSample(image, L"s" + std::to_wstring(s), 10 * (s + 1), static_cast<std::uint8_t>(s + 1));
        }
        for (int m = 0; m < 3; ++m)
        {
            image.InsertMultisample(m);
        }
        const std::pair<int, std::vector<std::pair<int, int>>> zones[] = {
            {1, {{10, 0}, {20, 3}, {30, -1}}}, {0, {{40, 2}, {50, 3}}}, {2, {{60, 0}}}};
        for (const auto& [multisample, keys] : zones)
        {
            for (std::size_t i = 0; i < keys.size(); ++i)
            {
                image.InsertIndex(multisample, static_cast<int>(i));
                auto& index = *image.GetIndices()[image.GetMultisamples()[multisample]->GetStartIndex() + i];
                index.SetTopKey(keys[i].first);
                index.SetSampleId(keys[i].second);
            }
        }
        const wchar_t* names[] = {L"A", L"B", L"C"};
        for (int m = 0; m < 3; ++m)
        {
            image.GetMultisamples()[m]->SetName(names[m]);
        }
    }

    // The pair of Build saved into folder, for tests of what loading and saving do with the files.
    static void SaveInto(const stdext::tstring& folder)
    {
        SampleImage built;
        Build(built);
        built.Save(folder);
    }

    // "A:3+2,B:0+3 | 10:0 20:3 | s0,s1 | 2 2 2": multisamples with their runs, the index list as
    // top key and sample id, the sample names, then the three header counts.
    static std::string Describe(const SampleImage& image)
    {
        std::ostringstream text;
        const char* separator = "";
        for (const auto& multisample : image.GetMultisamples())
        {
            text << separator << Name(multisample->GetName()) << ':' << multisample->GetStartIndex() << '+'
                 << multisample->GetIndexCount();
            separator = ",";
        }
        text << " |";
        for (const auto& index : image.GetIndices())
        {
            text << ' ' << index->GetTopKey() << ':' << index->GetSampleId();
        }
        text << " | ";
        separator = "";
        for (const auto& sample : image.GetSamples())
        {
            text << separator << Name(sample->GetName());
            separator = ",";
        }
        const auto& header = image.GetMetaImageHeader();
        text << " | " << header.GetMultisampleCount() << ' ' << header.GetIndexCount() << ' '
             << header.GetSampleCount();
        return text.str();
    }

private:
    // Words of the name with single spaces between them.
    static std::string Name(const std::wstring& wide)
    {
        std::istringstream words(stdext::to_utf8(wide));
        std::string shown;
        for (std::string word; words >> word;)
        {
            shown += (shown.empty() ? "" : " ") + word;
        }
        return shown;
    }
};

} // namespace Velmora::Core::DataModels::Testing
