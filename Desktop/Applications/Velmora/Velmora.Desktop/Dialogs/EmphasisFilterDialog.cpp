#include "Dialogs/EmphasisFilterDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "Binding/FieldForm.h"
#include "ViewModels/EmphasisFilterWindowViewModel.h"
#include "Views/FrequencyResponsePlot.h"

namespace Velmora::Desktop
{
EmphasisFilterDialog::EmphasisFilterDialog(std::shared_ptr<ViewModel> viewModel, const QString& caption,
                                           const ErrorReporter& errorReporter, QWidget* parent)
    : QDialog(parent), viewModel(std::move(viewModel)), form(new FieldForm(errorReporter, this)),
      plot(new FrequencyResponsePlot(this->viewModel, this))
{
    setWindowTitle(tr("Emphasis filter"));
    auto* layout = new QVBoxLayout(this);
    if (!caption.isEmpty())
    {
        auto* label = new QLabel(caption, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    form->AddCoefficient<ViewModel>(tr("Coefficient 1"), L"Coefficient1", &ViewModel::GetCoefficient1,
                                    &ViewModel::SetCoefficient1);
    form->AddCoefficient<ViewModel>(tr("Coefficient 2"), L"Coefficient2", &ViewModel::GetCoefficient2,
                                    &ViewModel::SetCoefficient2);
    form->AddLabel<ViewModel>(tr("Sampling rate"), {L"SamplingRate"},
                              [](ViewModel& model)
                              { return tr("%1 Hz").arg(model.GetSamplingRate(), 0, 'f', 1); });
    form->SetSource(this->viewModel.get(), this->viewModel);
    // A shown filter is read, not edited.
    auto* coefficients = new QWidget(this);
    auto* coefficientsLayout = new QVBoxLayout(coefficients);
    coefficientsLayout->setContentsMargins(0, 0, 0, 0);
    coefficientsLayout->addWidget(form);
    coefficients->setEnabled(!this->viewModel->IsReadOnly());
    layout->addWidget(coefficients);
    layout->addWidget(plot, 1);
    if (this->viewModel->GetApplyToAll().has_value() && !this->viewModel->IsReadOnly())
    {
        applyToAll = new QCheckBox(tr("Use these coefficients for the remaining files"), this);
        layout->addWidget(applyToAll);
    }
    auto* buttons =
        new QDialogButtonBox(this->viewModel->IsReadOnly() ? QDialogButtonBox::Close
                                                           : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                             this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool EmphasisFilterDialog::IsApplyToAllChecked() const
{
    return applyToAll && applyToAll->isChecked();
}

} // namespace Velmora::Desktop
