#pragma once

#include <memory>

#include <QDialog>

#include "Binding/ErrorReporter.h"

class QCheckBox;
class QDialogButtonBox;
class QVBoxLayout;

namespace Velmora::Core::ViewModels
{
class EmphasisFilterWindowViewModel;
}

namespace Velmora::Desktop
{

class FieldForm;
class FrequencyResponsePlot;

// The emphasis-filter window: the two coefficients of the filter, the sampling rate, and the filter's
// response, which redraws as the coefficients change. When several WAVE files are inserted it offers to
// use the coefficients for the remaining files, unless it is asked once for all of them, when its Auto
// chooses for each file by its own sound; when it only shows a
// sample's filter, nothing can be changed and it has a single Close button.
class EmphasisFilterDialog final : public QDialog
{
    Q_OBJECT

public:
    using ViewModel = Core::ViewModels::EmphasisFilterWindowViewModel;

    // caption names the file the coefficients are for, or the sample whose filter is shown, or is empty.
    // Whether it is asked once for all the files of the insertion.
    enum class Scope
    {
        EachFile,
        AllFiles,
    };
    EmphasisFilterDialog(std::shared_ptr<ViewModel> viewModel, const QString& caption,
                         const ErrorReporter& errorReporter, QWidget* parent = nullptr,
                         Scope scope = Scope::EachFile);

    // Whether the user chose to use these coefficients for every remaining file.
    bool IsApplyToAllChecked() const;
    // Whether the user chose, asked once for all the files, to let each file's sound choose its coefficients.
    bool IsAutoForEachChecked() const;

    FieldForm& GetForm() const { return *form; }
    FrequencyResponsePlot& GetPlot() const { return *plot; }

private:
    void AddAutoButton(QDialogButtonBox& buttons, QVBoxLayout& layout);

    std::shared_ptr<ViewModel> viewModel;
    FieldForm* form;
    FrequencyResponsePlot* plot;
    QCheckBox* applyToAll = nullptr;
    QCheckBox* autoForEach = nullptr;
};

} // namespace Velmora::Desktop
