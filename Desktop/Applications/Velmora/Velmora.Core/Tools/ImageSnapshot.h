#pragma once

#include "DataModels/MainDataModel.h"
#include "DataModels/SampleImage.h"

namespace Velmora::Core::Tools
{

// The open document's records as an image, for the queries that read an image (its consistency, the
// key-map lint, where-used) while the data model keeps its own to itself. It copies the header and shares
// the records, so it shows the document as it was when made, and the record values as they are; its sample
// data stays empty. Make a new one after a list changes.
class ImageSnapshot
{
public:
    explicit ImageSnapshot(DataModels::MainDataModel& mainDataModel);

    const DataModels::SampleImage& GetSampleImage() const { return image; }

private:
    DataModels::SampleImage image;
};

} // namespace Velmora::Core::Tools
