#pragma once

#include <functional>

#include <QTabWidget>

#include "Binding/ErrorReporter.h"

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
}

namespace Velmora::Desktop
{

class FieldForm;
class PropertyBinding;

// Every field of the header and of the selected multisample, key zone and sample, one tab each. The tab
// of the row the user selected last comes to the front. The unknown fields are editable only while the
// main window's setting allows it. The sample tab's address, loop and tune edits go through the main window
// view model, which carries them over to a linked pair's other side (LinkedToggle).
class EditorPanel final : public QTabWidget
{
    Q_OBJECT

public:
    enum Tab
    {
        HeaderTab,
        MultisampleTab,
        KeyZoneTab,
        SampleTab,
    };

    EditorPanel(Core::ViewModels::MainWindowViewModel& viewModel, PropertyBinding& viewModelBinding,
                const ErrorReporter& errorReporter, QWidget* parent = nullptr);

    FieldForm& GetForm(Tab tab) const;

private:
    // makeHeading, when given, makes a widget shown above the form on the page it is given.
    FieldForm* AddForm(const QString& title, const std::function<QWidget*(QWidget*)>& makeHeading = {});
    void DeclareHeaderFields(FieldForm& form);
    void DeclareMultisampleFields(FieldForm& form);
    void DeclareKeyZoneFields(FieldForm& form);
    void DeclareSampleFields(FieldForm& form);
    // Tells each form how its messages name the row it shows.
    void NameRows();
    void ShowSelection(Tab tab);
    void UpdateUnknownFields();

    Core::ViewModels::MainWindowViewModel& viewModel;
    const ErrorReporter& errorReporter;
    FieldForm* forms[4] = {};
};

} // namespace Velmora::Desktop
