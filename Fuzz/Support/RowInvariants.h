#pragma once

#include "ViewModels/MainWindowViewModel.h"

namespace Velmora::Fuzz
{

// Checks that the main window's rows are the image's records: as many multisample and sample rows as
// records, row k showing record k under the number k, each multisample row holding one index row per index
// of its run, the sample names following the sample rows, and the selections naming rows of the lists.
void RequireRowsMatchRecords(Core::ViewModels::MainWindowViewModel& viewModel);

} // namespace Velmora::Fuzz
