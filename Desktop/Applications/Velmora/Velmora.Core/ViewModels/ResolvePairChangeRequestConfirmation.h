#pragma once

#include <utility>

#include "Orbilex/Core/tstring.h"
#include "Tarvenel/Windows/Interactivity/Confirmation.h"

namespace Velmora::Core::ViewModels
{

// What to do with a save over a pair that another program changed on disk since it was read or last saved.
// Folder is where the pair is. Cancel, the answer of a view that does not know the question, writes nothing.
class ResolvePairChangeRequestConfirmation : public Tarvenel::Windows::Interactivity::Confirmation
{
public:
    enum class Answer
    {
        Cancel,
        // Save into another folder, through the save-as procedure.
        SaveAs,
        // Drop the edits and read the pair on disk again.
        Reload,
        // Write over the other program's change.
        Overwrite,
    };

    const stdext::tstring& GetFolder() const { return folder; }
    void SetFolder(stdext::tstring value) { folder = std::move(value); }
    Answer GetAnswer() const { return answer; }
    void SetAnswer(Answer value) { answer = value; }

private:
    stdext::tstring folder;
    Answer answer = Answer::Cancel;
};

} // namespace Velmora::Core::ViewModels
