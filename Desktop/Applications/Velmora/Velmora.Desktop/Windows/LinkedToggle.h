#pragma once

#include <QCheckBox>

#include "Binding/ErrorReporter.h"
#include "Tarvenel/ComponentModel/EventToken.h"

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
}

namespace Velmora::Desktop
{

class PropertyBinding;

// The sample editor's "Linked" switch: shown while the selected sample is one side of a NAME-L and NAME-R
// pair, and checked while that pair is edited together (MainWindowViewModel::IsSampleLinked), as a pair is
// until the user unticks it. Its text names the other side; its tooltip says what linking does.
//
// Thread: the user-interface thread only. Lifecycle: lives no longer than the view model.
class LinkedToggle final : public QCheckBox
{
    Q_OBJECT

public:
    LinkedToggle(Core::ViewModels::MainWindowViewModel& viewModel, PropertyBinding& viewModelBinding,
                 const ErrorReporter& errorReporter, QWidget* parent = nullptr);
    ~LinkedToggle() override;

private:
    void Refresh();

    Core::ViewModels::MainWindowViewModel& viewModel;
    // A rename can make or break a pair.
    Tarvenel::ComponentModel::EventToken namesToken;
};

} // namespace Velmora::Desktop
