/*
 * Keeps a check box in step with the link between the selected sample and its partner. Refresh
 * alone sets what the box shows, reading it from the view model whenever the selection, the linked
 * pairs or the sample names change. A click writes to the view model first and then runs Refresh
 * too, so the box ends at the state the view model holds.
 */
#include "Windows/LinkedToggle.h"

#include <optional>

#include <QSignalBlocker>

#include "Binding/PropertyBinding.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Desktop
{

LinkedToggle::LinkedToggle(Core::ViewModels::MainWindowViewModel& viewModel,
                           PropertyBinding& viewModelBinding, const ErrorReporter& errorReporter,
                           QWidget* parent)
    : QCheckBox(parent), viewModel(viewModel)
{
    setAccessibleName(tr("Linked"));
    connect(this, &QCheckBox::toggled, this,
            [this, &errorReporter](bool checked)
            {
                // The error is held back until Refresh has run: if the change fails, the tick is
                // already back at the real state when the error is reported.
                const std::exception_ptr error = ErrorReporter::Capture(
                    [&]
                    {
                        if (const auto& sample = this->viewModel.GetSelectedSample())
                        {
                            this->viewModel.SetIsSampleLinked(sample->GetNumber(), checked);
                        }
                    });
                Refresh();
                errorReporter.Report(error);
            });
    viewModelBinding.On({L"SelectedSample", L"LinkedPairs"}, this, [this] { Refresh(); });
    namesToken =
        viewModel.GetSampleNames().CollectionChanged().Subscribe([this](auto&, const auto&) { Refresh(); });
    Refresh();
}

LinkedToggle::~LinkedToggle()
{
    // The handler captures this object, so it must be gone before the box is.
    viewModel.GetSampleNames().CollectionChanged().Unsubscribe(namesToken);
}

void LinkedToggle::Refresh()
{
    const auto& sample = viewModel.GetSelectedSample();
    const std::optional<int> partner =
        sample ? viewModel.FindSamplePartner(sample->GetNumber()) : std::nullopt;
    // Without a partner the box is hidden and keeps its old text, which the next Refresh that
    // finds a partner replaces.
    setVisible(partner.has_value());
    if (!partner)
    {
        return;
    }
    const QString name = QString::fromStdWString(sample->GetName());
    const QString other = QString::fromStdWString(viewModel.GetSamples()[*partner]->GetName());
    // Without the blocker setChecked would emit toggled, and showing a state would write it back
    // to the view model as if the user had clicked.
    const QSignalBlocker blocker(this);
    setChecked(viewModel.IsSampleLinked(sample->GetNumber()));
    setText(tr("Linked with %1").arg(other));
    setToolTip(tr("On: a change of an address, of One shot, Pitch or Loop tune of %1, here, by a marker drag "
                  "or by a tap, also changes %2, its addresses at the same distance from its start, as one "
                  "step of Undo.\nOff: only the sample shown changes.")
                   .arg(name, other));
}

} // namespace Velmora::Desktop
