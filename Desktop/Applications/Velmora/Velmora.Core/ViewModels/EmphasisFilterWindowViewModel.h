#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "DataModels/EmphasisFilterDataModel.h"
#include "Tarvenel/Collections/ObservableCollection.h"
#include "Tarvenel/ComponentModel/BindableBase.h"
#include "Tools/CoefficientChooser.h"

namespace Velmora::Core::ViewModels
{

// The emphasis-filter window: the two coefficients of a sample's pre-emphasis filter as real numbers, its
// response in decibels at 256 points from 10 Hz to half the sampling rate, and the width of four decades of
// the logarithmic frequency axis for the view. The window is shown once per inserted WAVE file, to choose the
// coefficients the file is stored with, and read-only to show a sample's filter.
//
// Thread: the user-interface thread only. Lifecycle: made by the main window for one use of the window; it
// owns its data model until Dispose, after which only destruction is allowed (reading a coefficient or the
// sampling rate then fails with E_POINTER).
class EmphasisFilterWindowViewModel final : public Tarvenel::ComponentModel::BindableBase
{
public:
    using SpectraCollection = Tarvenel::Collections::ObservableCollection<double>;

    EmphasisFilterWindowViewModel();
    ~EmphasisFilterWindowViewModel() override;

    // Releases the data model. Calling it again does nothing.
    void Dispose();

    // Stored × 2^-14; a written value is scaled, limited and rounded to the stored 16-bit form
    // (FilterCoefficientScale.h). A change is announced and redraws Spectra.
    double GetCoefficient1() const;
    void SetCoefficient1(double value);
    double GetCoefficient2() const;
    void SetCoefficient2(double value);

    // In Hz. A change is announced, redraws Spectra and updates ScaleWidth; the data model keeps its rate for
    // one at which the display points are undefined.
    double GetSamplingRate() const;
    void SetSamplingRate(double value);

    // Always 256 entries; entry 0 is 10 Hz, entry 255 half the sampling rate.
    const SpectraCollection& GetSpectra() const { return spectra; }
    SpectraCollection& GetSpectra() { return spectra; }

    // True when the window only shows a sample's filter.
    bool IsReadOnly() const { return isReadOnly; }
    void SetIsReadOnly(bool value);

    // Without a value when one file is inserted; false at first when several are. When the user sets it, the
    // main window inserts the remaining files with the same coefficients without asking again.
    const std::optional<bool>& GetApplyToAll() const { return applyToAll; }
    void SetApplyToAll(std::optional<bool> value);

    // During an import, what chooses the coefficients by the sound of the file being added; none while the
    // window only shows a sample's filter.
    using CoefficientChooser = std::function<Tools::CoefficientChooser::Choice()>;
    bool CanChooseCoefficients() const { return static_cast<bool>(chooser) && !isReadOnly; }
    void SetCoefficientChooser(CoefficientChooser value) { chooser = std::move(value); }
    // Sets both coefficients to the pair the chooser finds, and tells what it measured.
    Tools::CoefficientChooser::Choice ChooseCoefficients();

    // The drawn width of the frequency axis, which the view sets.
    double GetViewWidth() const { return viewWidth; }
    void SetViewWidth(double value);
    // 4 × ViewWidth / log10(SamplingRate / 20).
    double GetScaleWidth() const { return scaleWidth; }

    // The stored 16-bit coefficients, for the main window.
    DataModels::EmphasisFilterDataModel& GetEmphasisFilterDataModel() { return Model(); }

private:
    using SetModelCoefficient = bool (DataModels::EmphasisFilterDataModel::*)(std::int16_t);

    DataModels::EmphasisFilterDataModel& Model() const;
    void SetCoefficient(std::wstring_view propertyName, SetModelCoefficient set, double value);
    void UpdateSpectra();
    void UpdateScaleWidth();

    std::unique_ptr<DataModels::EmphasisFilterDataModel> emphasisFilterDataModel;
    SpectraCollection spectra;
    bool isReadOnly = false;
    std::optional<bool> applyToAll;
    CoefficientChooser chooser;
    double viewWidth = 100.0;
    double scaleWidth = 0.0;
};

} // namespace Velmora::Core::ViewModels
