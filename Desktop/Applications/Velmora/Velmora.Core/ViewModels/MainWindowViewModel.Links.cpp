#include "ViewModels/MainWindowViewModel.h"

#include <string>

#include "DataModels/MainDataModel.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "Tools/StereoPair.h"
#include "ViewModels/PairedSampleEdit.h"
#include "ViewModels/SampleViewModel.h"
#include "ViewModels/TrimmedName.h"

namespace Velmora::Core::ViewModels
{
namespace
{

// A pair by its left side's name, which both sides lead to.
stdext::tstring PairKey(MainWindowViewModel::SampleCollection& samples, int sampleId, int partner)
{
    const stdext::tstring name = samples[sampleId]->GetName();
    return Tools::StereoPair::SideOf(name) == Tools::StereoPair::Side::Left ? name
                                                                            : samples[partner]->GetName();
}

} // namespace

std::optional<int> MainWindowViewModel::FindSamplePartner(int sampleId)
{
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
    const bool changed = value ? unlinkedPairs.erase(key) != 0 : unlinkedPairs.insert(key).second;
    if (changed)
    {
        RaisePropertyChanged(L"LinkedPairs");
    }
}

void MainWindowViewModel::EditSample(SampleViewModel& row, DataModels::SampleImage::Sample::Field field,
                                     std::int64_t value)
{
    std::optional<PairedSampleEdit> pair;
    if (PairedSampleEdit::IsPaired(field) && IsSampleLinked(row.GetNumber()))
    {
        pair = PairedSampleEdit::Of(*this, row.GetNumber());
    }
    if (pair)
    {
        pair->SetField(field, value);
    }
    else
    {
        row.SetField(field, value);
    }
}

} // namespace Velmora::Core::ViewModels
