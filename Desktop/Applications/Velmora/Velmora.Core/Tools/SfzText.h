#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Velmora::Core::Tools
{

// The text of an SFZ file as a sequence of headers ("<region>") and opcodes ("lokey=c4"): comments
// ("//" to the line's end, "/* ... */") left out, "#include" files put in their place (found from the first
// file's folder) and "#define" names ("$LOW") replaced from where they are defined on. A value runs to the
// next opcode, header or line end, so that a sample path may hold blanks.
class SfzText
{
public:
    struct Token
    {
        // "region" for a header; empty for an opcode.
        std::string header;
        std::string opcode;
        std::string value;
    };

    // Raises PresentationComException for a file (the first or an included one) that cannot be read or is
    // no regular file, and for includes nested deeper than a real instrument needs, which a file including
    // itself would otherwise do for ever.
    explicit SfzText(const std::filesystem::path& path);

    const std::vector<Token>& GetTokens() const { return tokens; }
    // What the text holds that is neither a header nor an opcode, line by line.
    const std::vector<std::string>& GetProblems() const { return problems; }

private:
    void Read(const std::filesystem::path& path, int depth);
    void ReadLine(std::string line, const std::filesystem::path& path, int depth);
    void Tokenize(const std::string& line);
    std::string Substitute(const std::string& text) const;

    std::filesystem::path folder;
    std::map<std::string, std::string> defines;
    std::vector<Token> tokens;
    std::vector<std::string> problems;
    bool isInBlockComment = false;
};

} // namespace Velmora::Core::Tools
