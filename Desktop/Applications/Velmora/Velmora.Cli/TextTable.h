#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Velmora::Cli
{

// Rows of text under a heading, each column as wide as its widest cell; columns of numbers are right-aligned.
class TextTable
{
public:
    explicit TextTable(std::vector<std::string> headings);

    void AddRow(std::vector<std::string> cells);
    bool IsEmpty() const { return rows.empty(); }
    void Print(std::ostream& output) const;

private:
    bool IsNumericColumn(std::size_t column) const;

    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
};

} // namespace Velmora::Cli
