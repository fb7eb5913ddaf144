// Builds on the installed libraries: an empty image through the main window view model, and a note name.
#include <iostream>

#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "Tools/NoteName.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"

int main()
{
    Velmora::Core::ViewModels::MainWindowViewModel viewModel(Orbilex::Multimedia::AudioBackend::Virtual());
    const bool isEmpty =
        viewModel.GetSamples().GetCount() == 0 && viewModel.GetMetaImageHeader().GetMultisampleCount() == 0;
    std::cout << stdext::to_utf8(Velmora::Core::Tools::NoteName::Format(60)) << '\n';
    viewModel.Dispose();
    return isEmpty ? 0 : 1;
}
