/*
 * Gives rows over the records of a sample image that comes from one of two sources: a RecordQuery
 * made and owned here under a shared lock, or an open Document that is only borrowed. The members
 * image and repairs refer into that source, so the getters work alike for both, and a borrowed
 * document must outlive this object. The document pointer is null for the first source, which
 * IsModified and MakeSampleRow test.
 */
#include "PairRecords.h"

#include <algorithm>

#include "CommandError.h"
#include "DataModels/MainDataModel.h"
#include "Document.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Cli
{
namespace
{

// The lock is taken before the pair is read, as opening the document takes it.
std::unique_ptr<Core::ViewModels::RecordQuery> QueryLocked(PairLock& lock, const stdext::tstring& folder)
{
    lock.Take(folder, PairLock::Mode::Shared);
    return std::make_unique<Core::ViewModels::RecordQuery>(folder);
}

} // namespace

// Members are initialized in the order the class declares them: the lock must exist before the
// query is read under it, and the query before image and repairs refer into it. Destruction runs
// the other way, so the query goes before the lock is released.
PairRecords::PairRecords(const Terminal& terminal, const stdext::tstring& folder)
    : lock(std::in_place, terminal), query(QueryLocked(*lock, folder)), image(query->GetSampleImage()),
      repairs(query->GetLoadRepairs()), folder(folder)
{
    Document::WarnOfRepairs(terminal, repairs);
}

PairRecords::PairRecords(Document& document)
    : document(&document), image(document.GetViewModel().GetMainDataModel().GetSampleImage()),
      repairs(document.GetViewModel().GetLoadRepairs()), folder(document.GetFolder())
{
}

PairRecords::~PairRecords() = default;

bool PairRecords::IsModified() const
{
    return document && document->GetViewModel().IsModified();
}

PairRecords::MultisampleRow PairRecords::GetMultisample(int number) const
{
    const auto& multisamples = image.GetMultisamples();
    // Checked before the cast below, which would turn -1 into a huge position.
    CommandError::RequireRow(number, static_cast<int>(multisamples.size()), L"multisample");
    return MultisampleRow(image, *multisamples[static_cast<std::size_t>(number)], number);
}

PairRecords::SampleRow PairRecords::GetSample(int number) const
{
    CommandError::RequireRow(number, static_cast<int>(image.GetSamples().size()), L"sample");
    return MakeSampleRow(number);
}

PairRecords::IndexRow PairRecords::GetIndex(int multisampleNumber, int indexNumber) const
{
    // A wrong multisample number is refused in here, before the zone number is looked at.
    const std::vector<IndexRow> zones = GetIndices(multisampleNumber);
    CommandError::RequireRow(indexNumber, static_cast<int>(zones.size()),
                             L"multisample " + std::to_wstring(multisampleNumber) + L": zone");
    return zones[static_cast<std::size_t>(indexNumber)];
}

std::vector<PairRecords::MultisampleRow> PairRecords::GetMultisamples() const
{
    std::vector<MultisampleRow> rows;
    const auto& multisamples = image.GetMultisamples();
    rows.reserve(multisamples.size());
    for (std::size_t number = 0; number < multisamples.size(); ++number)
    {
        rows.emplace_back(image, *multisamples[number], static_cast<int>(number));
    }
    return rows;
}

std::vector<PairRecords::SampleRow> PairRecords::GetSamples() const
{
    std::vector<SampleRow> rows;
    const int count = static_cast<int>(image.GetSamples().size());
    rows.reserve(static_cast<std::size_t>(count));
    for (int number = 0; number < count; ++number)
    {
        rows.push_back(MakeSampleRow(number));
    }
    return rows;
}

std::vector<PairRecords::IndexRow> PairRecords::GetIndices(int multisampleNumber) const
{
    const Image::Multisample& multisample = GetMultisample(multisampleNumber).GetRecord();
    const auto& indices = image.GetIndices();
    const int start = multisample.GetStartIndex();
    // With 10 indices, a start of 8 and a count of 5 leave min(2, 5) = 2 zones; a start of 12
    // gives -2, which is raised to 0.
    const int count = std::clamp(static_cast<int>(indices.size()) - start, 0, multisample.GetIndexCount());
    std::vector<IndexRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int number = 0; number < count; ++number)
    {
        // The row's number counts within the multisample: with a start of 8, zone 1 is entry 9 of
        // the index list.
        rows.emplace_back(image, *indices[static_cast<std::size_t>(start + number)], number);
    }
    return rows;
}

// A row keeps the extent it had when it was made or last compacted; a record just read has its own.
PairRecords::SampleRow PairRecords::MakeSampleRow(int number) const
{
    const Image::Sample& sample = *image.GetSamples()[static_cast<std::size_t>(number)];
    SampleRow::Extent extent{sample.GetStartAddress(), sample.GetEndAddress()};
    if (document)
    {
        const auto& row = document->GetSample(number);
        extent = {row.GetActualStartAddress(), row.GetActualEndAddress()};
    }
    return SampleRow(image, sample, number, extent);
}

} // namespace Velmora::Cli
