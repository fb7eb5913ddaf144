#pragma once

namespace Velmora::Core::History
{

// The rows selected on one side of an edit step, by their numbers (-1 for none), so that undo and redo can
// show what the step touched; the index is counted inside the selected multisample.
struct StepSelection
{
    int multisample = -1;
    int index = -1;
    int sample = -1;
};

} // namespace Velmora::Core::History
