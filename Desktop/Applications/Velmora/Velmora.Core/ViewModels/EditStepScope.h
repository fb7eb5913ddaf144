#pragma once

#include "Orbilex/Core/tstring.h"

namespace Velmora::Core::ViewModels
{

class MainWindowViewModel;

// One edit step of Undo and Redo for as long as it lives: every change of the image made meanwhile, by any
// number of setters and commands, is undone at once. Scopes opened inside it join it.
class EditStepScope
{
public:
    EditStepScope(MainWindowViewModel& mainWindowViewModel, const stdext::tstring& description);
    EditStepScope(const EditStepScope&) = delete;
    EditStepScope& operator=(const EditStepScope&) = delete;
    ~EditStepScope();

private:
    MainWindowViewModel& mainWindowViewModel;
};

} // namespace Velmora::Core::ViewModels
