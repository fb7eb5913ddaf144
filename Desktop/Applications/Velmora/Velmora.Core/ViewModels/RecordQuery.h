#pragma once

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"
#include "Tools/PairRepairs.h"

namespace Velmora::Core::ViewModels
{

// The records of the pair in a folder, for a command that only reads them: read and checked as the main
// window's Open reads and checks them, refused with the same errors named as Open names them, and with the
// same repairs found; but of "SAMPLE.IMG" only the trailer is read, and no row is made. The image cannot be
// saved (SampleImage::LoadRecords); edits go through the main window view model.
class RecordQuery
{
public:
    explicit RecordQuery(const stdext::tstring& folder);
    RecordQuery(const RecordQuery&) = delete;
    RecordQuery& operator=(const RecordQuery&) = delete;

    const DataModels::SampleImage& GetSampleImage() const { return image; }
    const Tools::PairRepairs& GetLoadRepairs() const { return repairs; }

private:
    DataModels::SampleImage image;
    Tools::PairRepairs repairs;
};

} // namespace Velmora::Core::ViewModels
