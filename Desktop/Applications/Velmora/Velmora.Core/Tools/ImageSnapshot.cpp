/*
 * Assembles an image once, in the constructor, by assigning it the header and the three record
 * lists of a data model.
 */
#include "Tools/ImageSnapshot.h"

namespace Velmora::Core::Tools
{

ImageSnapshot::ImageSnapshot(DataModels::MainDataModel& mainDataModel)
{
    image.GetMetaImageHeader() = mainDataModel.GetMetaImageHeader();
    image.GetMultisamples() = mainDataModel.GetMultisamples();
    image.GetIndices() = mainDataModel.GetIndices();
    image.GetSamples() = mainDataModel.GetSamples();
}

} // namespace Velmora::Core::Tools
