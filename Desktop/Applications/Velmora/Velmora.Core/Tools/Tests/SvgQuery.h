#pragma once

#include <map>
#include <regex>
#include <string>
#include <vector>

// Reads back the elements of the documents that SvgWriter writes, so that the plot tests can check
// positions rather than compare whole documents.
namespace Velmora::Core::Tools::SvgQuery
{

struct Element
{
    std::map<std::string, std::string> attributes;
    std::string text;

    double Number(const std::string& name) const { return std::stod(attributes.at(name)); }
};

// The elements with this tag and class, in document order.
inline std::vector<Element> Find(const std::string& svg, const std::string& tag, const std::string& cssClass)
{
    std::vector<Element> elements;
    const std::regex elementPattern("<" + tag + " class=\"" + cssClass + "\"([^>]*?)/?>(?:([^<]*)</" + tag +
                                    ">)?");
    const std::regex attributePattern("([a-z0-9-]+)=\"([^\"]*)\"");
    for (std::sregex_iterator match(svg.begin(), svg.end(), elementPattern), end; match != end; ++match)
    {
        Element element;
        const std::string attributes = (*match)[1];
        for (std::sregex_iterator attribute(attributes.begin(), attributes.end(), attributePattern), last;
             attribute != last; ++attribute)
        {
            element.attributes[(*attribute)[1]] = (*attribute)[2];
        }
        element.text = (*match)[2];
        elements.push_back(element);
    }
    return elements;
}

struct PathPoint
{
    char command;
    double x;
    double y;
};

inline std::vector<PathPoint> ParsePath(const std::string& pathData)
{
    std::vector<PathPoint> points;
    const std::regex pointPattern("([ML])(-?[0-9.]+) (-?[0-9.]+)");
    for (std::sregex_iterator match(pathData.begin(), pathData.end(), pointPattern), end; match != end;
         ++match)
    {
        points.push_back({(*match)[1].str()[0], std::stod((*match)[2]), std::stod((*match)[3])});
    }
    return points;
}

} // namespace Velmora::Core::Tools::SvgQuery
