#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "Binding/CollectionModel.h"
#include "Binding/ErrorReporter.h"
#include "ViewModels/MultisampleViewModel.h"

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
class IndexViewModel;
} // namespace Velmora::Core::ViewModels

namespace Velmora::Desktop
{

class CommandBinding;
class KeyboardStrip;
class ListPane;
class PropertyBinding;

// The key zones of the selected multisample with their commands (append, insert, copy, move, remove, check
// the top keys), and beneath them a keyboard strip that shows each zone's range over keys 0 to 127; pressing
// a key of the strip selects the zone that plays it (the window sounds it).
class KeyZonePane final : public QWidget
{
    Q_OBJECT

public:
    using IndexModel = CollectionModel<std::shared_ptr<Core::ViewModels::IndexViewModel>>;

    KeyZonePane(Core::ViewModels::MainWindowViewModel& viewModel, PropertyBinding& viewModelBinding,
                const ErrorReporter& errorReporter, QWidget* parent = nullptr);
    // The model may follow noIndices, which goes before the children do.
    ~KeyZonePane() override;

    ListPane& GetList() const { return *list; }
    KeyboardStrip& GetKeyboardStrip() const { return *keyboardStrip; }

private:
    using MultisampleViewModel = Core::ViewModels::MultisampleViewModel;

    void ShowMultisample();
    void BindCommands();
    void UpdateKeyboardStrip();
    void SelectZoneOfKey(int key);
    static std::vector<CollectionColumn<std::shared_ptr<Core::ViewModels::IndexViewModel>>> MakeColumns();

    Core::ViewModels::MainWindowViewModel& viewModel;
    const ErrorReporter& errorReporter;
    ListPane* list;
    KeyboardStrip* keyboardStrip;
    std::vector<CommandBinding*> commands;
    std::shared_ptr<MultisampleViewModel> multisample;
    // Shown while no multisample is selected.
    MultisampleViewModel::IndexCollection noIndices;
    IndexModel* model = nullptr;
    PropertyBinding* multisampleBinding = nullptr;
    QObject* selectionBinding = nullptr;
};

} // namespace Velmora::Desktop
