/*
 * Lets the two sides of a stereo pair be edited as one. A pair counts as linked until its key is
 * put into unlinkedPairs, so a newly found pair starts out linked. EditSample and
 * MoveSampleAddressToZeroCross ask for that link first and then work either on both sides through
 * PairedSampleEdit or on the given row alone.
 */
#include "ViewModels/MainWindowViewModel.h"

#include <string>

#include "DataModels/MainDataModel.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "Tools/StereoPair.h"
#include "ViewModels/EditStepScope.h"
#include "ViewModels/ErrorConversion.h"
#include "ViewModels/PairedSampleEdit.h"
#include "ViewModels/SampleViewModel.h"
#include "ViewModels/StepDescription.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Core::ViewModels
{
namespace
{

// A pair by its left side's name, which both sides lead to.
stdext::tstring PairKey(MainWindowViewModel::SampleCollection& samples, int sampleId, int partner)
{
    // Asked from NAME-L or from NAME-R, the key is NAME-L, so a pair unlinked from one side is
    // unlinked from the other as well. A name serves better than a number here, since rows are
    // renumbered when the list changes.
    const stdext::tstring name = samples[sampleId]->GetName();
    return Tools::StereoPair::SideOf(name) == Tools::StereoPair::Side::Left ? name
                                                                            : samples[partner]->GetName();
}

} // namespace

std::optional<int> MainWindowViewModel::FindSamplePartner(int sampleId)
{
    // An id without a row, such as -1 for no selection, simply has no partner, so callers need no
    // range check of their own.
    if (sampleId < 0 || sampleId >= samples.GetCount())
    {
        return std::nullopt;
    }
    return Tools::StereoPair::FindSamplePartner(mainDataModel->GetSampleImage(), sampleId);
}

bool MainWindowViewModel::IsSampleLinked(int sampleId)
{
    const std::optional<int> partner = FindSamplePartner(sampleId);
    return partner && !unlinkedPairs.contains(PairKey(samples, sampleId, *partner));
}

void MainWindowViewModel::SetIsSampleLinked(int sampleId, bool value)
{
    const std::optional<int> partner = FindSamplePartner(sampleId);
    if (!partner)
    {
        throw Tarvenel::ComponentModel::PresentationException(
            L"sample " + std::to_wstring(sampleId) +
            L" has no other side to link: only a NAME-L and NAME-R pair is edited together");
    }
    const stdext::tstring key = PairKey(samples, sampleId, *partner);
    // The set holds the exceptions, so linking erases and unlinking inserts. Both results tell
    // whether the set really changed, and setting the same value twice announces nothing the
    // second time.
    const bool changed = value ? unlinkedPairs.erase(key) != 0 : unlinkedPairs.insert(key).second;
    if (changed)
    {
        RaisePropertyChanged(L"LinkedPairs");
    }
}

void MainWindowViewModel::EditSample(SampleViewModel& row, DataModels::SampleImage::Sample::Field field,
                                     std::int64_t value)
{
    // The pair stays empty when the field is not one that both sides share, when the sample is not
    // linked, or when no pair edit can be made; the value then goes to this row alone.
    std::optional<PairedSampleEdit> pair;
    if (PairedSampleEdit::IsPaired(field) && IsSampleLinked(row.GetNumber()))
    {
        pair = PairedSampleEdit::Of(*this, row.GetNumber());
    }
    if (!pair)
    {
        row.SetField(field, value);
        return;
    }
    linkedPairNote = pair->SetField(field, value);
    if (!linkedPairNote.empty())
    {
        RaisePropertyChanged(L"LinkedPairNote");
    }
}

void MainWindowViewModel::MoveSampleAddressToZeroCross(SampleViewModel& row,
                                                       DataModels::SampleImage::Sample::Field field,
                                                       bool isPrevious)
{
    const std::optional<SampleViewModel::AddressField> address = SampleViewModel::FindAddressField(field);
    if (!address)
    {
        throw Tarvenel::ComponentModel::PresentationException(L"only an address moves to a zero crossing");
    }
    std::optional<PairedSampleEdit> pair;
    if (IsSampleLinked(row.GetNumber()))
    {
        pair = PairedSampleEdit::Of(*this, row.GetNumber());
    }
    // A sample on its own uses the row's command; only a linked pair needs the search below for a
    // point that suits both sides.
    if (!pair)
    {
        Tarvenel::Windows::Input::ICommand& command =
            isPrevious ? row.GetMoveAddressToPreviousZeroCrossPointCommand(*address)
                       : row.GetMoveAddressToNextZeroCrossPointCommand(*address);
        command.Execute({});
        return;
    }
    const stdext::tstring direction = isPrevious ? L"previous" : L"next";
    ConvertErrors(
        [&]
        {
            const auto at = static_cast<std::uint32_t>(row.GetField(field));
            const std::uint32_t found = pair->FindZeroCross(at, isPrevious);
            // The search gives back the address it started from when there is no further point.
            // This is checked before the step is opened, so a move that cannot be made leaves no
            // step behind.
            if (found == at)
            {
                throw Tarvenel::ComponentModel::PresentationException(
                    StepDescription::FieldName(SampleViewModel::Record::FieldOf(field).name) + L" of " +
                    StepDescription::Of(row) +
                    (isPrevious ? L" cannot move back: it is at the start"
                                : L" cannot move on: it is at the end") +
                    L" of the points both sides hold");
            }
            // The scope puts the changes of both sides into one step, so a single undo takes back
            // the whole move.
            const EditStepScope step(
                *this, L"Move " + StepDescription::FieldName(SampleViewModel::Record::FieldOf(field).name) +
                           L" of " + StepDescription::Of(row) + L" and " +
                           StepDescription::Of(pair->GetPartner()) + L" to the " + direction +
                           L" zero crossing");
            pair->SetField(field, found);
        });
}

} // namespace Velmora::Core::ViewModels
