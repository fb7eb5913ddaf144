/*
 * Walks the view model's rows beside the data model's records and aborts at the first difference.
 * The header's counts are compared first, then the multisamples with their index rows, then the
 * samples with their names. Within each step the list lengths are checked before any element is
 * read, because the loops run over the rows but also index the records by the same number.
 */
#include "RowInvariants.h"

#include "DataModels/MainDataModel.h"
#include "FuzzCheck.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Fuzz
{
namespace
{

using Core::DataModels::MainDataModel;
using Core::DataModels::SampleImage;
using Core::ViewModels::MainWindowViewModel;
using Core::ViewModels::TrimName;

void RequireIndexRows(const Core::ViewModels::MultisampleViewModel& row,
                      const SampleImage::Multisample& record, const SampleImage::IndexList& indices)
{
    const auto& rows = row.GetIndices();
    FuzzCheck(rows.GetCount() == record.GetIndexCount(),
              "a multisample row lacks index rows or has extra ones");
    // Must come before the loop, which reads the shared index list up to the run's last entry: a
    // run starting at 4 with 3 indices needs a list of at least 7.
    FuzzCheck(static_cast<std::size_t>(record.GetStartIndex() + record.GetIndexCount()) <= indices.size(),
              "a run passes the end of the index list");
    for (int j = 0; j < rows.GetCount(); ++j)
    {
        // Row numbers count within the run while records lie in the shared list, so row 2 of a run
        // starting at 4 shows record 6.
        const SampleImage::Index& index = *indices[static_cast<std::size_t>(record.GetStartIndex() + j)];
        FuzzCheck(rows[j]->GetNumber() == j, "an index row has the wrong number");
        FuzzCheck(rows[j]->GetSampleId() == index.GetSampleId() && rows[j]->GetTopKey() == index.GetTopKey(),
                  "an index row shows another index record");
    }
}

void RequireMultisampleRows(MainWindowViewModel& viewModel, const MainDataModel& model)
{
    const auto& rows = viewModel.GetMultisamples();
    const SampleImage::MultisampleList& records = model.GetMultisamples();
    // Equal counts keep records[k] below within its list.
    FuzzCheck(rows.GetCount() == static_cast<int>(records.size()), "the multisample rows differ in number");
    for (int k = 0; k < rows.GetCount(); ++k)
    {
        const SampleImage::Multisample& record = *records[static_cast<std::size_t>(k)];
        FuzzCheck(rows[k]->GetNumber() == k, "a multisample row has the wrong number");
        // The row shows the trimmed name, so the record's name goes through the same TrimName
        // before the comparison.
        FuzzCheck(rows[k]->GetStartIndex() == record.GetStartIndex() &&
                      rows[k]->GetName() == TrimName(record.GetName()),
                  "a multisample row shows another record");
        RequireIndexRows(*rows[k], record, model.GetIndices());
    }
    const auto& selected = viewModel.GetSelectedMultisample();
    // Having no selection is allowed; a selection left over from a removed row is not, and IndexOf
    // then returns a negative number.
    FuzzCheck(!selected || rows.IndexOf(selected) >= 0, "the selected multisample is no row");
}

void RequireSampleRows(MainWindowViewModel& viewModel, const MainDataModel& model)
{
    const auto& rows = viewModel.GetSamples();
    const auto& names = viewModel.GetSampleNames();
    const SampleImage::SampleList& records = model.GetSamples();
    FuzzCheck(rows.GetCount() == static_cast<int>(records.size()), "the sample rows differ in number");
    // The names hold one extra entry in front, for no sample, so two samples make three names. The
    // count is tested first, which also guarantees that names[0] exists.
    FuzzCheck(names.GetCount() == rows.GetCount() + 1 && names[0] == MainWindowViewModel::NoSampleName,
              "the sample names do not follow the sample rows");
    for (int k = 0; k < rows.GetCount(); ++k)
    {
        const SampleImage::Sample& record = *records[static_cast<std::size_t>(k)];
        FuzzCheck(rows[k]->GetNumber() == k, "a sample row has the wrong number");
        FuzzCheck(rows[k]->GetStartAddress() == record.GetStartAddress() &&
                      rows[k]->GetEndAddress() == record.GetEndAddress() &&
                      rows[k]->GetName() == TrimName(record.GetName()),
                  "a sample row shows another record");
        // Shifted by one for the entry in front: sample row 0 belongs to name 1.
        FuzzCheck(names[k + 1] == rows[k]->GetName(), "a sample name differs from its row's");
    }
    const auto& selected = viewModel.GetSelectedSample();
    FuzzCheck(!selected || rows.IndexOf(selected) >= 0, "the selected sample is no row");
}

} // namespace

void RequireRowsMatchRecords(MainWindowViewModel& viewModel)
{
    const MainDataModel& model = viewModel.GetMainDataModel();
    const auto& header = viewModel.GetMainDataModel().GetMetaImageHeader();
    // The header stores its counts apart from the lists, so an edit that changes a list without
    // its count shows up here.
    FuzzCheck(header.GetMultisampleCount() == model.GetMultisamples().size() &&
                  header.GetIndexCount() == model.GetIndices().size() &&
                  header.GetSampleCount() == model.GetSamples().size(),
              "the header counts differ from the records");
    RequireMultisampleRows(viewModel, model);
    RequireSampleRows(viewModel, model);
}

} // namespace Velmora::Fuzz
