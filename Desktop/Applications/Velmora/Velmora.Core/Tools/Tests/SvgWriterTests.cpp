/*
 * Pins down the exact text SvgWriter produces: its number format, its escaping, a complete
 * document and the sizes it accepts. Numbers and text are tried alone first, then together in one
 * document built by adding elements and calling Finish.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Orbilex/Core/OutOfRangeException.h"
#include "Tools/SvgWriter.h"

namespace Velmora::Core::Tools
{
namespace
{

TEST(SvgWriter, FormatsNumbersWithAtMostTwoDecimals)
{
    // Covers the edges of the format: a value that rounds to zero loses its minus sign, 2.125 is
    // exact in binary and its half rounds away from zero, large values are held at plus or minus
    // 1000000000, and NaN and infinity become 0.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{0, "0"},     {-0.001, "0"},  {1.5, "1.5"}, {2.125, "2.13"},      {-3.25, "-3.25"},
                 {100, "100"}, {0.1, "0.1"},   {-60, "-60"}, {1e12, "1000000000"}, {-1e300, "-1000000000"},
                 {NAN, "0"},   {INFINITY, "0"}};
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(SvgWriter::FormatNumber(testCase.value), testCase.text) << testCase.value;
    }
}

TEST(SvgWriter, EscapesTextAsUtf8Xml)
{
    EXPECT_EQ(SvgWriter::Escape(L"a<b & \"c\">"), "a&lt;b &amp; &quot;c&quot;&gt;");
    EXPECT_EQ(SvgWriter::Escape(L"Fl\u00fbte"), "Fl\xc3\xbbte");
    // The literal is split so that the hex escape ends before the b. XML 1.0 does not allow the
    // character 1, so it turns into a question mark, while the tab is allowed and stays.
    EXPECT_EQ(SvgWriter::Escape(std::wstring(L"a\x01"
                                             L"b\tc",
                                             5)),
              "a?b\tc");
}

TEST(SvgWriter, WritesOneDocumentWithItsElements)
{
    // The title is centred, so a width of 300 puts it at x 150 in the expected text.
    SvgWriter svg({300, 200, L"Title"}, ".a{stroke:red}");
    svg.AddLine(0, 1.5, 10, 20, "a");
    svg.AddRectangle(1, 2, 3, 4, "b");
    svg.AddText(5, 6, L"R&B", "c", SvgWriter::Anchor::Middle);
    std::string path;
    SvgWriter::AppendPathPoint(path, 'M', 1, 2);
    SvgWriter::AppendPathPoint(path, 'L', 3.25, -4);
    svg.AddPath(path, "d");
    EXPECT_EQ(svg.Finish(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"" +
                  std::string(SvgWriter::Namespace) +
                  "\" width=\"300\" height=\"200\" "
                  "viewBox=\"0 0 300 200\">\n"
                  "<style>text{font-family:sans-serif;font-size:12px;fill:#333}"
                  ".title{font-size:14px;font-weight:bold}.frame{fill:none;stroke:#666}"
                  ".a{stroke:red}</style>\n"
                  "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
                  "<text class=\"title\" x=\"150\" y=\"18\" text-anchor=\"middle\">Title</text>\n"
                  "<line class=\"a\" x1=\"0\" y1=\"1.5\" x2=\"10\" y2=\"20\"/>\n"
                  "<rect class=\"b\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>\n"
                  "<text class=\"c\" x=\"5\" y=\"6\" text-anchor=\"middle\">R&amp;B</text>\n"
                  "<path class=\"d\" d=\"M1 2L3.25 -4\"/>\n"
                  "</svg>\n");
}

TEST(SvgWriter, RefusesSizesOutsideItsRange)
{
    // Both smallest sides and the largest are accepted; one less or one more is refused.
    EXPECT_NO_THROW(SvgWriter({200, 120, L""}, ""));
    EXPECT_NO_THROW(SvgWriter({100'000, 100'000, L""}, ""));
    EXPECT_THROW(SvgWriter({199, 120, L""}, ""), Orbilex::Core::OutOfRangeException);
    EXPECT_THROW(SvgWriter({200, 119, L""}, ""), Orbilex::Core::OutOfRangeException);
    EXPECT_THROW(SvgWriter({100'001, 200, L""}, ""), Orbilex::Core::OutOfRangeException);
    EXPECT_THROW(SvgWriter({-800, 200, L""}, ""), Orbilex::Core::OutOfRangeException);
}

} // namespace
} // namespace Velmora::Core::Tools
