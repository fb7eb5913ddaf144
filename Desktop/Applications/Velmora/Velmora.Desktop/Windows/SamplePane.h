#pragma once

#include <vector>

#include <QWidget>

#include "Binding/ErrorReporter.h"

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
}

namespace Velmora::Desktop
{

class CommandBinding;
class ListPane;
class PropertyBinding;
class SampleListView;

// The sample list with its commands: add or insert WAVE files, copy, move, remove, export to a WAVE file
// and show the emphasis filter. WAVE files and folders dropped on the list come out as filesDropped of
// its view.
class SamplePane final : public QWidget
{
    Q_OBJECT

public:
    SamplePane(Core::ViewModels::MainWindowViewModel& viewModel, PropertyBinding& viewModelBinding,
               const ErrorReporter& errorReporter, QWidget* parent = nullptr);

    ListPane& GetList() const { return *list; }
    SampleListView& GetView() const { return *view; }
    // The bindings of the list's commands, some of which (adding files, removing with compaction) take long.
    const std::vector<CommandBinding*>& GetCommandBindings() const { return commandBindings; }

private:
    SampleListView* view;
    ListPane* list;
    std::vector<CommandBinding*> commandBindings;
};

} // namespace Velmora::Desktop
