#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "Orbilex/Core/tstring.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"
#include "Tarvenel/Windows/Interactivity/Confirmation.h"

namespace Velmora::Core::ViewModels
{

// A refused removal of a sample that zones play: the refusal as the shells word it ("sample 1 (Pad):
// played by multisample 0 (Lead) zone 1: ..."), and the zones. A view that showed the refusal confirms,
// and may name the zone to select; a view that does not know the question leaves it unconfirmed, and the
// refusal then leaves the command as an error.
class ShowSampleInUseRequestConfirmation : public Tarvenel::Windows::Interactivity::Confirmation
{
public:
    using PresentationComException = Tarvenel::ComponentModel::PresentationComException;

    struct Use
    {
        int multisampleNumber;
        int zoneNumber;
        // "zone 1 of multisample 0 (Lead)".
        stdext::tstring description;
    };

    explicit ShowSampleInUseRequestConfirmation(PresentationComException refusal, std::vector<Use> uses)
        : refusal(std::move(refusal)), uses(std::move(uses))
    {
    }

    const PresentationComException& GetRefusal() const { return refusal; }
    const std::vector<Use>& GetUses() const { return uses; }
    // The place in GetUses of the zone to select; none selects nothing.
    const std::optional<std::size_t>& GetSelectedUse() const { return selectedUse; }
    void SetSelectedUse(std::optional<std::size_t> value) { selectedUse = value; }

private:
    PresentationComException refusal;
    std::vector<Use> uses;
    std::optional<std::size_t> selectedUse;
};

} // namespace Velmora::Core::ViewModels
