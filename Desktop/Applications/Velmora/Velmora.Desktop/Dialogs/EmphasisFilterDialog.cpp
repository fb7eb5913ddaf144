/*
 * Builds a window that edits or shows two filter coefficients above a plot of the response, all
 * over one shared view model. The constructor picks the extra choices from the view model's state
 * and the scope: a box to reuse the coefficients, a box to choose for each sound, or an Auto
 * button with a result line. Edits go through the view model's setters, while the two boxes are
 * kept by the dialog alone and read back through its queries after the user has answered.
 */
#include "Dialogs/EmphasisFilterDialog.h"

#include <cmath>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Binding/FieldForm.h"
#include "ViewModels/EmphasisFilterWindowViewModel.h"
#include "Views/FrequencyResponsePlot.h"

namespace Velmora::Desktop
{
// The parameter hides the member of the same name and is moved from in the first initialiser, so
// the rest of the constructor has to read this->viewModel. The members are initialised in the
// order of their declaration, viewModel before plot, which is why the plot can already be given
// the member.
EmphasisFilterDialog::EmphasisFilterDialog(std::shared_ptr<ViewModel> viewModel, const QString& caption,
                                           const ErrorReporter& errorReporter, QWidget* parent, Scope scope)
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
    // The form sits in a widget of its own so that it can be disabled as a whole, for a read-only
    // filter and by the Auto box below, while the plot and the buttons stay usable.
    auto* coefficientsLayout = new QVBoxLayout(coefficients);
    coefficientsLayout->setContentsMargins(0, 0, 0, 0);
    coefficientsLayout->addWidget(form);
    coefficients->setEnabled(!this->viewModel->IsReadOnly());
    layout->addWidget(coefficients);
    layout->addWidget(plot, 1);
    // What counts is that the optional holds a value, not which one: the value is not copied into
    // the box, which starts unchecked.
    if (this->viewModel->GetApplyToAll().has_value() && !this->viewModel->IsReadOnly() &&
        scope == Scope::EachFile)
    {
        applyToAll = new QCheckBox(tr("Use these coefficients for the remaining files"), this);
        applyToAll->setObjectName(QStringLiteral("applyToAll"));
        layout->addWidget(applyToAll);
    }
    // Asked once for many sounds, Auto chooses for each sound by its own sound, not by the first's.
    if (scope == Scope::AllFiles && this->viewModel->CanChooseCoefficients())
    {
        autoForEach = new QCheckBox(tr("Auto: choose for each sound the coefficients that store it with the "
                                       "least noise"),
                                    this);
        autoForEach->setObjectName(QStringLiteral("autoForEach"));
        layout->addWidget(autoForEach);
        // The signal's checked state goes straight to setDisabled: ticking the box greys the
        // coefficient fields, and unticking it gives them back.
        connect(autoForEach, &QCheckBox::toggled, coefficients, &QWidget::setDisabled);
    }
    // Close has the reject role, so a window that only shows a filter ends as rejected, like
    // Cancel.
    auto* buttons =
        new QDialogButtonBox(this->viewModel->IsReadOnly() ? QDialogButtonBox::Close
                                                           : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                             this);
    if (this->viewModel->CanChooseCoefficients() && scope == Scope::EachFile)
    {
        // Called before the button row is added to the layout, so the result label that it appends
        // stands above the buttons.
        AddAutoButton(*buttons, *layout);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Auto sets the pair that stores the file's sound with the least companding noise and says what it gains.
void EmphasisFilterDialog::AddAutoButton(QDialogButtonBox& buttons, QVBoxLayout& layout)
{
    // A button with the action role neither accepts nor rejects, so the window stays open and the
    // choice can still be confirmed or cancelled.
    auto* autoButton = buttons.addButton(tr("Auto"), QDialogButtonBox::ActionRole);
    autoButton->setObjectName(QStringLiteral("autoButton"));
    autoButton->setToolTip(tr("Choose the coefficients that store this file's sound with the least noise"));
    auto* result = new QLabel(this);
    result->setObjectName(QStringLiteral("autoResult"));
    layout.addWidget(result);
    connect(autoButton, &QPushButton::clicked, this,
            [this, result]
            {
                // Both figures must be finite before their difference is shown. With 40.0 dB for
                // the choice and 36.5 dB at 0,0 the text reads 40.0 dB and 3.5 dB more; otherwise
                // the text for a silent file is shown.
                const auto choice = viewModel->ChooseCoefficients();
                result->setText(std::isfinite(choice.decibels) && std::isfinite(choice.plainDecibels)
                                    ? tr("Chosen by the sound: %1 dB signal to noise, %2 dB more than at 0,0")
                                          .arg(choice.decibels, 0, 'f', 1)
                                          .arg(choice.decibels - choice.plainDecibels, 0, 'f', 1)
                                    : tr("The file is silent: 0,0 is kept"));
            });
}

bool EmphasisFilterDialog::IsApplyToAllChecked() const
{
    // The box is null when the constructor did not offer it, which counts as not checked.
    return applyToAll && applyToAll->isChecked();
}

bool EmphasisFilterDialog::IsAutoForEachChecked() const
{
    return autoForEach && autoForEach->isChecked();
}

} // namespace Velmora::Desktop
