#pragma once

#include <QWidget>

#include "Binding/ErrorReporter.h"

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
}

namespace Velmora::Desktop
{

class ListPane;
class PropertyBinding;

// The multisample list with its commands: append, insert, copy, move up and down, remove.
class MultisamplePane final : public QWidget
{
    Q_OBJECT

public:
    MultisamplePane(Core::ViewModels::MainWindowViewModel& viewModel, PropertyBinding& viewModelBinding,
                    const ErrorReporter& errorReporter, QWidget* parent = nullptr);

    ListPane& GetList() const { return *list; }

private:
    ListPane* list;
};

} // namespace Velmora::Desktop
