/*
 * Connects the emphasis-filter window to its data model, which holds the coefficients in stored
 * form and computes the response. Setters pass a value to the model and, only if it reports a
 * change, raise the property's name and copy the new response into the observable collection. The
 * width of the frequency scale depends on both the sampling rate and the view width, so a change
 * of either recomputes it.
 */
#include "ViewModels/EmphasisFilterWindowViewModel.h"

#include <cmath>
#include <string_view>

#include "Orbilex/Core/ThrowHelpers.h"
#include "ViewModels/ErrorConversion.h"
#include "ViewModels/FilterCoefficientScale.h"

namespace Velmora::Core::ViewModels
{
namespace
{
// The axis starts at 10 Hz and ends at half the sampling rate, so it spans log10(rate / 20) decades.
constexpr double AxisSpanDivisor = 20.0;
constexpr double ScaleDecades = 4.0;
} // namespace

EmphasisFilterWindowViewModel::EmphasisFilterWindowViewModel()
    : emphasisFilterDataModel(std::make_unique<DataModels::EmphasisFilterDataModel>())
{
    for (const double value : emphasisFilterDataModel->GetSpectra())
    {
        spectra.Add(value);
    }
    UpdateScaleWidth();
}

EmphasisFilterWindowViewModel::~EmphasisFilterWindowViewModel()
{
    Dispose();
}

void EmphasisFilterWindowViewModel::Dispose()
{
    emphasisFilterDataModel.reset();
}

double EmphasisFilterWindowViewModel::GetCoefficient1() const
{
    return ToFilterCoefficient(Model().GetCoefficient1());
}

void EmphasisFilterWindowViewModel::SetCoefficient1(double value)
{
    SetCoefficient(L"Coefficient1", &DataModels::EmphasisFilterDataModel::SetCoefficient1, value);
}

double EmphasisFilterWindowViewModel::GetCoefficient2() const
{
    return ToFilterCoefficient(Model().GetCoefficient2());
}

void EmphasisFilterWindowViewModel::SetCoefficient2(double value)
{
    SetCoefficient(L"Coefficient2", &DataModels::EmphasisFilterDataModel::SetCoefficient2, value);
}

double EmphasisFilterWindowViewModel::GetSamplingRate() const
{
    return Model().GetSamplingRate();
}

void EmphasisFilterWindowViewModel::SetSamplingRate(double value)
{
    if (Model().SetSamplingRate(value))
    {
        RaisePropertyChanged(L"SamplingRate");
        UpdateSpectra();
        UpdateScaleWidth();
    }
}

void EmphasisFilterWindowViewModel::SetIsReadOnly(bool value)
{
    SetProperty(isReadOnly, value, L"IsReadOnly");
}

void EmphasisFilterWindowViewModel::SetApplyToAll(std::optional<bool> value)
{
    SetProperty(applyToAll, value, L"ApplyToAll");
}

Tools::CoefficientChooser::Choice EmphasisFilterWindowViewModel::ChooseCoefficients()
{
    // Throws when there is no chooser or the window is read-only, so callers ask
    // CanChooseCoefficients first.
    _ThrowIfFalse(CanChooseCoefficients());
    // Runs before either setter, so a chooser that throws leaves both coefficients as they were.
    const Tools::CoefficientChooser::Choice choice = chooser();
    // The stored values go through the public setters, so that the view is notified and the
    // response redrawn just as for typed input.
    SetCoefficient1(ToFilterCoefficient(choice.coefficient1));
    SetCoefficient2(ToFilterCoefficient(choice.coefficient2));
    return choice;
}

void EmphasisFilterWindowViewModel::SetViewWidth(double value)
{
    if (SetProperty(viewWidth, value, L"ViewWidth"))
    {
        UpdateScaleWidth();
    }
}

// Shared by both coefficient setters, which pass the model's setter as a member pointer. Model()
// is called inside ConvertErrors, so a call after Dispose also fails with the shell's kind of
// error.
void EmphasisFilterWindowViewModel::SetCoefficient(std::wstring_view propertyName, SetModelCoefficient set,
                                                   double value)
{
    ConvertErrors(
        [&]
        {
            if ((Model().*set)(ToStoredFilterCoefficient(value)))
            {
                RaisePropertyChanged(propertyName);
                UpdateSpectra();
            }
        });
}

DataModels::EmphasisFilterDataModel& EmphasisFilterWindowViewModel::Model() const
{
    _ThrowIfFailed(emphasisFilterDataModel ? Orbilex::Core::S_OK : Orbilex::Core::E_POINTER);
    return *emphasisFilterDataModel;
}

// Overwrites the entries in place. The constructor filled the collection from the same model, and
// its length is not changed here.
void EmphasisFilterWindowViewModel::UpdateSpectra()
{
    const auto& values = Model().GetSpectra();
    for (int i = 0; i < spectra.GetCount(); ++i)
    {
        spectra.SetItem(i, values[static_cast<std::size_t>(i)]);
    }
}

void EmphasisFilterWindowViewModel::UpdateScaleWidth()
{
    // At 20000 Hz the axis spans log10(1000) = 3 decades, so a view 300 wide gives 300 * 4 / 3 =
    // 400 for four. The rate must lie above 20 Hz for the logarithm to be positive.
    scaleWidth = viewWidth * ScaleDecades / std::log10(Model().GetSamplingRate() / AxisSpanDivisor);
    RaisePropertyChanged(L"ScaleWidth");
}

} // namespace Velmora::Core::ViewModels
