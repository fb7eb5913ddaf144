/*
 * Turns an SFZ file into one flat list of header and opcode tokens. The constructor does all the
 * work: Read takes a file line by line, ReadLine strips comments and handles the directives, and
 * what is left goes through Substitute to Tokenize. An include calls Read again in the middle of
 * its parent, so its tokens, its definitions and an open block comment carry on into the parent's
 * next lines. Malformed lines are collected as problems and reading goes on, while a file that
 * cannot be read or nests too deeply raises an exception.
 */
#include "Tools/SfzText.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "Orbilex/Core/ResultCodes.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"

namespace Velmora::Core::Tools
{
namespace
{

// The first file has depth 0, so a chain of 16 includes is read and the 17th is refused.
constexpr int DeepestInclude = 16;

bool IsNameCharacter(char character)
{
    // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
    return std::isalnum(static_cast<unsigned char>(character)) != 0 || character == '_' || character == '$';
}

// The carriage return counts as a blank because getline leaves it on lines that end in CR LF.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Where the value that starts at the position ends: before the next "name=" after a blank, a header, or
// the end.
std::size_t ValueEnd(const std::string& line, std::size_t position)
{
    for (std::size_t i = position; i < line.size(); ++i)
    {
        if (line[i] == '<')
        {
            return i;
        }
        if (line[i] != ' ' && line[i] != '\t')
        {
            continue;
        }
        // In "My Kick.wav key=36" the first blank is followed by "Kick", which stops at the dot
        // and not at "=", so the value goes on. The second is followed by "key=", so the value
        // ends there.
        std::size_t name = i;
        while (name < line.size() && (line[name] == ' ' || line[name] == '\t'))
        {
            ++name;
        }
        std::size_t end = name;
        while (end < line.size() && IsNameCharacter(line[end]))
        {
            ++end;
        }
        if (end > name && end < line.size() && line[end] == '=')
        {
            return i;
        }
    }
    return line.size();
}

[[noreturn]] void Refuse(const std::filesystem::path& path, const std::wstring& what)
{
    throw Tarvenel::ComponentModel::PresentationComException(
        stdext::from_utf8(path.filename().string()) + L": " + what, Orbilex::Core::E_FAIL);
}

} // namespace

SfzText::SfzText(const std::filesystem::path& path) : folder(path.parent_path())
{
    // Includes are resolved against the folder, so it has to be set before reading starts.
    Read(path, 0);
}

void SfzText::Read(const std::filesystem::path& path, int depth)
{
    // Checked before the file is opened, which is what ends a file that includes itself.
    if (depth > DeepestInclude)
    {
        Refuse(path, L"includes are nested more than " + std::to_wstring(DeepestInclude) + L" deep");
    }
    // Only a file of its own: a device or a fifo named by an include would be read for ever.
    std::error_code error;
    std::ifstream file;
    // With an error code a missing path gives false and does not throw, so it reaches the same
    // refusal as a directory.
    if (std::filesystem::is_regular_file(path, error))
    {
        file.open(path);
    }
    if (!file.is_open())
    {
        Refuse(path, L"cannot be read as a file");
    }
    for (std::string line; std::getline(file, line);)
    {
        ReadLine(line, path, depth);
    }
}

void SfzText::ReadLine(std::string line, const std::filesystem::path& path, int depth)
{
    // Comments first, so that a directive or an opcode inside one counts for nothing.
    std::string kept;
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        if (isInBlockComment)
        {
            isInBlockComment = line.compare(i, 2, "*/") != 0;
            i += isInBlockComment ? 0 : 1;
            continue;
        }
        if (line.compare(i, 2, "//") == 0)
        {
            break;
        }
        if (line.compare(i, 2, "/*") == 0)
        {
            isInBlockComment = true;
            ++i;
            continue;
        }
        kept += line[i];
    }
    line = Trimmed(kept);
    if (line.starts_with("#define"))
    {
        std::string rest = Trimmed(line.substr(7));
        const auto blank = rest.find_first_of(" \t");
        if (blank != std::string::npos && rest.starts_with('$'))
        {
            // The value is substituted now, so redefining a name it uses does not change it later.
            // The name is left as written, so a second #define replaces the first.
            defines[rest.substr(0, blank)] = Trimmed(Substitute(rest.substr(blank)));
            return;
        }
        problems.push_back(path.filename().string() + ": #define needs a $NAME and a value: " + line);
        return;
    }
    if (line.starts_with("#include"))
    {
        const std::string rest = Substitute(Trimmed(line.substr(8)));
        const auto open = rest.find('"');
        const auto close = rest.rfind('"');
        // A single quote mark is found by both searches, so close equals open and the line is
        // reported.
        if (open == std::string::npos || close <= open)
        {
            problems.push_back(path.filename().string() + ": #include needs a quoted file name: " + line);
            return;
        }
        std::string name = rest.substr(open + 1, close - open - 1);
        std::replace(name.begin(), name.end(), '\\', '/');
        // Reads the whole included file before returning, which puts its tokens ahead of those of
        // the parent's next line.
        Read(folder / name, depth + 1);
        return;
    }
    Tokenize(Substitute(line));
}

void SfzText::Tokenize(const std::string& line)
{
    std::size_t position = 0;
    while (position < line.size())
    {
        position = line.find_first_not_of(" \t\r", position);
        if (position == std::string::npos)
        {
            return;
        }
        if (line[position] == '<')
        {
            const auto close = line.find('>', position);
            if (close == std::string::npos)
            {
                problems.push_back("a header without its \">\": " + line.substr(position));
                return;
            }
            tokens.push_back({line.substr(position + 1, close - position - 1), {}, {}});
            position = close + 1;
            continue;
        }
        const auto equals = line.find('=', position);
        const std::string name =
            equals == std::string::npos ? std::string() : line.substr(position, equals - position);
        if (name.empty() || !std::all_of(name.begin(), name.end(), IsNameCharacter))
        {
            // The rest of the line is dropped, but the tokens already taken from it stay.
            problems.push_back("neither a header nor an opcode: " + line.substr(position));
            return;
        }
        const std::size_t end = ValueEnd(line, equals + 1);
        // The value may be empty, as in "key=". The position still moves past the "=", so the loop
        // always advances.
        tokens.push_back({{}, name, Trimmed(line.substr(equals + 1, end - equals - 1))});
        position = end;
    }
}

// The longest name first, so that $LOW2 is not taken for $LOW followed by "2".
std::string SfzText::Substitute(const std::string& text) const
{
    std::string result;
    for (std::size_t i = 0; i < text.size();)
    {
        if (text[i] != '$')
        {
            result += text[i++];
            continue;
        }
        std::size_t end = i + 1;
        // Stopping at the next "$" makes "$A$B" two names.
        while (end < text.size() && IsNameCharacter(text[end]) && text[end] != '$')
        {
            ++end;
        }
        bool isReplaced = false;
        for (std::size_t length = end - i; length > 1 && !isReplaced; --length)
        {
            const auto found = defines.find(text.substr(i, length));
            if (found != defines.end())
            {
                // The inserted text is not scanned again, so a definition cannot expand without
                // end. With only $LOW defined as 36, "$LOW2" fails at five characters, matches at
                // four and becomes "362".
                result += found->second;
                i += length;
                isReplaced = true;
            }
        }
        if (!isReplaced)
        {
            // An unknown name stays in the text as written, beginning with its "$".
            result += text[i++];
        }
    }
    return result;
}

} // namespace Velmora::Core::Tools
