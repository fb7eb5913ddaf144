/*
 * Loads an image, makes a row for each of its samples and multisamples, and keeps running counts
 * that decide which check and uncheck commands can run. A change on a multisample row reaches the
 * sample rows through the DependOn subscriptions, and the window through its own subscription to
 * each row. Sample rows are made first because the dependences attach to them, and multisample
 * rows are taken down first for the same reason. Rows, records and tokens are matched by position,
 * so the lists must keep their order between construction and disposal.
 */
#include "ViewModels/ImportWindowViewModel.h"

#include <algorithm>
#include <string_view>

#include "ViewModels/ImportMultisampleViewModel.h"
#include "ViewModels/ImportSampleViewModel.h"
#include "ViewModels/SoundImage.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Core::ViewModels
{
namespace
{
constexpr std::wstring_view DamagedImageMessage = L"The image in this folder cannot be imported. ";
// These must match the names that the rows announce; otherwise the counts below would stop
// following the check boxes.
constexpr std::wstring_view IsSelectedName = L"IsSelected";
constexpr std::wstring_view IsIndependentName = L"IsIndependent";

// Dependent sample rows ignore the set, so unchecking a whole list spares them.
template <class Rows> void SelectAll(const Rows& rows, bool isSelected)
{
    for (std::int32_t position = 0; position < rows.GetCount(); ++position)
    {
        // Going through the row's setter makes each changed row announce itself, which is how the
        // counts and commands keep up.
        rows[position]->SetIsSelected(isSelected);
    }
}
} // namespace

using Tarvenel::ComponentModel::BindableBase;
using Tarvenel::ComponentModel::PropertyChangedEventArgs;

ImportWindowViewModel::ImportWindowViewModel(const stdext::tstring& path)
    : sampleImage(std::make_unique<DataModels::SampleImage>()),
      checkAllMultisamplesCommand([this] { CheckAllMultisamplesCommandOnExecute(); },
                                  [this] { return CheckAllMultisamplesCommandOnCanExecute(); }),
      uncheckAllMultisamplesCommand([this] { UncheckAllMultisamplesCommandOnExecute(); },
                                    [this] { return UncheckAllMultisamplesCommandOnCanExecute(); }),
      checkAllSamplesCommand([this] { CheckAllSamplesCommandOnExecute(); },
                             [this] { return CheckAllSamplesCommandOnCanExecute(); }),
      uncheckAllSamplesCommand([this] { UncheckAllSamplesCommandOnExecute(); },
                               [this] { return UncheckAllSamplesCommandOnCanExecute(); })
{
    // The rows are made from the loaded records, so an error thrown here ends construction before
    // any row exists.
    LoadSoundImage(*sampleImage, path, DamagedImageMessage);
    AddSampleRows();
    AddMultisampleRows();
}

ImportWindowViewModel::~ImportWindowViewModel()
{
    // An exception that escapes a destructor ends the program, so it is stopped here.
    try
    {
        Dispose();
    }
    catch (...)
    {
        // A view's handler failed on a notification of the emptied lists; nothing is left to undo.
    }
}

void ImportWindowViewModel::Dispose()
{
    // The flag is set before the work, so the destructor's call after an explicit Dispose returns
    // at once, even if the first call threw midway. Once the image is released, GetSampleImage has
    // nothing to refer to and must not be called.
    if (std::exchange(isDisposed, true))
    {
        return;
    }
    DisposeMultisampleRows();
    DisposeSampleRows();
    sampleImage.reset();
}

void ImportWindowViewModel::AddSampleRows()
{
    for (const auto& sample : sampleImage->GetSamples())
    {
        auto row = std::make_shared<ImportSampleViewModel>(TrimName(sample->GetName()));
        // The handler refers to the row by reference: a captured shared_ptr would be stored in the
        // row's own event and keep the row alive through itself.
        sampleTokens.push_back(row->PropertyChanged().Subscribe(
            [this, &listened = *row](BindableBase&, const PropertyChangedEventArgs& e)
            { SampleOnPropertyChanged(listened, e); }));
        samples.Add(std::move(row));
        // A new row depends on nothing yet, so it starts out counted as independent.
        ++independentSampleCount;
    }
}

void ImportWindowViewModel::AddMultisampleRows()
{
    const auto& records = sampleImage->GetMultisamples();
    for (std::size_t multisampleId = 0; multisampleId < records.size(); ++multisampleId)
    {
        auto row = std::make_shared<ImportMultisampleViewModel>(TrimName(records[multisampleId]->GetName()));
        multisampleTokens.push_back(row->PropertyChanged().Subscribe(
            [this, &listened = *row](BindableBase&, const PropertyChangedEventArgs& e)
            { MultisampleOnPropertyChanged(listened, e); }));
        // The row must be in the list before AddDependences, which looks it up there by position.
        multisamples.Add(std::move(row));
        AddDependences(static_cast<int>(multisampleId));
    }
}

// One subscription per index, so a sample that two indices of the multisample play counts twice. A zone that
// plays no sample, or names one the image does not hold, takes no sample along.
void ImportWindowViewModel::AddDependences(int multisampleId)
{
    const DataModels::SampleImage::Multisample& record = *sampleImage->GetMultisamples()[multisampleId];
    const auto& indices = sampleImage->GetIndices();
    const int first = record.GetStartIndex();
    // The range is cut at the end of the image's indices: a start of 10 with a count of 5 among 12
    // indices visits 10 and 11 only.
    const int last = std::min(first + record.GetIndexCount(), static_cast<int>(indices.size()));
    ImportMultisampleViewModel& row = *multisamples[multisampleId];
    // The entry is added even if no index yields a sample, so that entry k keeps belonging to row
    // k.
    std::vector<EventToken>& tokens = dependenceTokens.emplace_back();
    for (int indexId = first; indexId < last; ++indexId)
    {
        const int sampleId = indices[static_cast<std::size_t>(indexId)]->GetSampleId();
        if (sampleId >= 0 && sampleId < samples.GetCount())
        {
            tokens.push_back(samples[sampleId]->DependOn(row));
        }
    }
}

void ImportWindowViewModel::CheckAllMultisamplesCommandOnExecute()
{
    SelectAll(multisamples, true);
}

bool ImportWindowViewModel::CheckAllMultisamplesCommandOnCanExecute() const
{
    // With an empty list this is 0 < 0, so the command is off.
    return selectedMultisampleCount < multisamples.GetCount();
}

void ImportWindowViewModel::UncheckAllMultisamplesCommandOnExecute()
{
    SelectAll(multisamples, false);
}

bool ImportWindowViewModel::UncheckAllMultisamplesCommandOnCanExecute() const
{
    return selectedMultisampleCount > 0;
}

void ImportWindowViewModel::CheckAllSamplesCommandOnExecute()
{
    SelectAll(samples, true);
}

bool ImportWindowViewModel::CheckAllSamplesCommandOnCanExecute() const
{
    return selectedSampleCount < samples.GetCount();
}

void ImportWindowViewModel::UncheckAllSamplesCommandOnExecute()
{
    SelectAll(samples, false);
}

// Dependent rows are always selected and cannot be cleared; the command has work only beyond them.
bool ImportWindowViewModel::UncheckAllSamplesCommandOnCanExecute() const
{
    // With 10 rows of which 7 are independent, 3 are dependent and selected: 4 selected rows leave
    // one to clear, 3 leave none.
    return selectedSampleCount > samples.GetCount() - independentSampleCount;
}

void ImportWindowViewModel::MultisampleOnPropertyChanged(const ImportMultisampleViewModel& row,
                                                         const PropertyChangedEventArgs& e)
{
    if (e.GetPropertyName() == IsSelectedName)
    {
        // The count moves one step per notification, so a row must announce IsSelected only when
        // its value has really changed.
        selectedMultisampleCount += row.IsSelected() ? 1 : -1;
        checkAllMultisamplesCommand.RaiseCanExecuteChanged();
        uncheckAllMultisamplesCommand.RaiseCanExecuteChanged();
    }
}

void ImportWindowViewModel::SampleOnPropertyChanged(const ImportSampleViewModel& row,
                                                    const PropertyChangedEventArgs& e)
{
    if (e.GetPropertyName() == IsSelectedName)
    {
        selectedSampleCount += row.IsSelected() ? 1 : -1;
        checkAllSamplesCommand.RaiseCanExecuteChanged();
        uncheckAllSamplesCommand.RaiseCanExecuteChanged();
    }
    else if (e.GetPropertyName() == IsIndependentName)
    {
        // A row that was already selected when a multisample takes it along announces only
        // IsIndependent. With one such row among 10, the uncheck test goes from 1 > 0 to 1 > 1, so
        // the command must be asked again here too.
        independentSampleCount += row.IsIndependent() ? 1 : -1;
        uncheckAllSamplesCommand.RaiseCanExecuteChanged();
    }
}

void ImportWindowViewModel::DisposeMultisampleRows()
{
    for (int position = 0; position < multisamples.GetCount(); ++position)
    {
        ImportMultisampleViewModel& row = *multisamples[position];
        // These handlers were subscribed by sample rows and refer to them, so they are removed
        // while those rows still exist.
        for (const EventToken& token : dependenceTokens[static_cast<std::size_t>(position)])
        {
            row.PropertyChanged().Unsubscribe(token);
        }
        row.PropertyChanged().Unsubscribe(multisampleTokens[static_cast<std::size_t>(position)]);
        row.Dispose();
        // This gives up the list's share in the row, so the reference above must not be used
        // afterwards.
        multisamples.SetItem(position, nullptr);
    }
    multisamples.Clear();
}

void ImportWindowViewModel::DisposeSampleRows()
{
    for (int position = 0; position < samples.GetCount(); ++position)
    {
        ImportSampleViewModel& row = *samples[position];
        // Only the window's own subscription hangs on a sample row; the dependences hang on the
        // multisample rows and are gone by now.
        row.PropertyChanged().Unsubscribe(sampleTokens[static_cast<std::size_t>(position)]);
        row.Dispose();
        samples.SetItem(position, nullptr);
    }
    samples.Clear();
}

} // namespace Velmora::Core::ViewModels
