/*
 * Collects rows of text and prints them under their headings in aligned columns. Print first
 * measures every column and decides whether it holds numbers, then writes the headings and rows
 * through the same function, so that they line up. Nothing is written before Print, because a late
 * row can still widen a column.
 */
#include "TextTable.h"

#include <algorithm>
#include <utility>

namespace Velmora::Cli
{
namespace
{

// Looks only at the characters: a lone minus sign passes, an empty cell does not.
bool IsNumber(const std::string& cell)
{
    return !cell.empty() &&
           std::all_of(cell.begin(), cell.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; });
}

// Display width of UTF-8 text: one column per character.
std::size_t Width(const std::string& text)
{
    // Skips UTF-8 continuation bytes, so û counts once although it takes two bytes.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

TextTable::TextTable(std::vector<std::string> headings) : headings(std::move(headings)) {}

void TextTable::AddRow(std::vector<std::string> cells)
{
    // Gives every row exactly one cell per heading, so that Print can index any column; missing
    // cells become empty and surplus ones are dropped.
    cells.resize(headings.size());
    rows.push_back(std::move(cells));
}

bool TextTable::IsNumericColumn(std::size_t column) const
{
    return std::all_of(rows.begin(), rows.end(), [column](const auto& row) { return IsNumber(row[column]); });
}

void TextTable::Print(std::ostream& output) const
{
    std::vector<std::size_t> widths;
    std::vector<bool> numeric;
    for (std::size_t column = 0; column < headings.size(); ++column)
    {
        std::size_t width = Width(headings[column]);
        for (const auto& row : rows)
        {
            width = std::max(width, Width(row[column]));
        }
        widths.push_back(width);
        // Without rows the test would hold for every column, since all_of is true for an empty
        // range.
        numeric.push_back(!rows.empty() && IsNumericColumn(column));
    }
    auto printRow = [&](const std::vector<std::string>& cells)
    {
        // Padded in place: a table of thousands of rows would otherwise make two strings for each cell.
        std::string line;
        for (std::size_t column = 0; column < cells.size(); ++column)
        {
            // Cannot wrap below zero, because the column's width is the maximum over these same
            // cells.
            const std::size_t padding = widths[column] - Width(cells[column]);
            line += column == 0 ? "" : "  ";
            line.append(numeric[column] ? padding : 0, ' ');
            line += cells[column];
            line.append(numeric[column] ? 0 : padding, ' ');
        }
        // For a line of blanks the search gives npos, and npos + 1 is 0, which clears the whole
        // line.
        line.erase(line.find_last_not_of(' ') + 1);
        output << line << '\n';
    };
    printRow(headings);
    for (const auto& row : rows)
    {
        printRow(row);
    }
}

} // namespace Velmora::Cli
