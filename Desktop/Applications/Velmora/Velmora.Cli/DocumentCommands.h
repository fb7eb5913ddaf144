#pragma once

#include <string>

#include "Document.h"

#include "CommandRegistrar.h"
#include "DataModels/SoundingRange.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Cli
{

// new, compact, zero-cross and trim: whole-document and sample-data commands.
class DocumentCommands
{
public:
    explicit DocumentCommands(CommandRegistrar& registrar);

private:
    ExitStatus New();
    ExitStatus Compact();
    ExitStatus ZeroCross();
    ExitStatus Trim();
    // zero-cross --pair: the crossing of both sides' sum, for both sides' address.
    void MovePairToZeroCross(Document& document, Core::ViewModels::SampleViewModel& sample,
                             Core::ViewModels::SampleViewModel::AddressField field, bool isPrevious,
                             const std::wstring& refusal) const;

    Session& session;
    std::string folder;
    std::string outputFolder;
    int sampleNumber = -1;
    std::string address;
    std::string direction;
    bool isStored = false;
    bool isPaired = false;
    double threshold = Core::DataModels::SoundingRange::DefaultDecibels;
};

} // namespace Velmora::Cli
