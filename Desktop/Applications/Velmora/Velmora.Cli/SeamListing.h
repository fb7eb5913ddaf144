#pragma once

#include <string>

#include "Document.h"
#include "Output.h"

namespace Velmora::Cli
{

// The seams of the samples' loops (LoopSeam) for list --seams, show --seams and loop: unlike the plain
// listings, these decode the sample data.
class SeamListing
{
public:
    // One row per sample; a one-shot sample has no seam, nor has a record outside the data.
    static void List(Document& document, const Output& output);
    static void Show(Document& document, const Output& output, int sampleNumber);

private:
    static Output::Json ToJson(const Core::DataModels::SampleImage& image, int sampleId);
};

} // namespace Velmora::Cli
