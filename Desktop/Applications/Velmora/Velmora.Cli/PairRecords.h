#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"
#include "PairLock.h"
#include "RecordRow.h"
#include "Terminal.h"
#include "Tools/PairRepairs.h"
#include "ViewModels/RecordQuery.h"

namespace Velmora::Cli
{

class Document;

// The records that a command which only reads them looks at. On the command line those of the pair in the
// folder, read under a shared lock without its sample data and without rows (RecordQuery), with the warnings
// that opening the pair gives; in the shell those of the open document, edits included, whose sample rows
// give the extents they keep.
class PairRecords
{
public:
    using Image = Core::DataModels::SampleImage;
    using HeaderRow = RecordRow<Image::MetaImageHeader>;
    using MultisampleRow = RecordRow<Image::Multisample>;
    using IndexRow = RecordRow<Image::Index>;
    using SampleRow = RecordRow<Image::Sample>;

    // On the command line.
    PairRecords(const Terminal& terminal, const stdext::tstring& folder);
    // In the shell.
    explicit PairRecords(Document& document);
    PairRecords(const PairRecords&) = delete;
    PairRecords& operator=(const PairRecords&) = delete;
    ~PairRecords();

    const Image& GetImage() const { return image; }
    const Core::Tools::PairRepairs& GetLoadRepairs() const { return repairs; }
    // The folder the records came from; in the shell empty until the document was opened or saved.
    const stdext::tstring& GetFolder() const { return folder; }
    // The shell's document holds edits that no save has written yet.
    bool IsModified() const;

    HeaderRow GetHeader() const { return HeaderRow(image, image.GetMetaImageHeader()); }
    // A number that no row has is refused as the document refuses it.
    MultisampleRow GetMultisample(int number) const;
    SampleRow GetSample(int number) const;
    IndexRow GetIndex(int multisampleNumber, int indexNumber) const;
    std::vector<MultisampleRow> GetMultisamples() const;
    std::vector<SampleRow> GetSamples() const;
    // The zones of the multisample, as its row lists them: a run reaching past the index list has only the
    // indices that exist.
    std::vector<IndexRow> GetIndices(int multisampleNumber) const;

private:
    SampleRow MakeSampleRow(int number) const;

    std::optional<PairLock> lock;
    std::unique_ptr<Core::ViewModels::RecordQuery> query;
    Document* document = nullptr;
    const Image& image;
    const Core::Tools::PairRepairs& repairs;
    stdext::tstring folder;
};

} // namespace Velmora::Cli
