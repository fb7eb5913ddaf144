#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Document.h"
#include "PropertyAssignment.h"

namespace Velmora::Cli
{

// An edit of one side of a NAME-L and NAME-R pair (--pair) carried over to the other side: addresses at the
// same distance from that side's start, the loop switch (OneShot) and the tune (Pitch, LoopTune) as they
// are. Other properties stay the named side's. In the shell both sides change in the line's one step.
class PairedSampleEdit
{
public:
    // Refuses a sample that has no other side.
    PairedSampleEdit(Document& document, int sampleNumber);

    int GetPartner() const { return partner; }
    // Sets the assignments on the named sample and then what they made of its paired properties on the
    // other side.
    void Apply(const std::vector<PropertyAssignment>& assignments, const PropertyAssignment::Context& context);
    // Both sides' decoded points added, from each side's start to its end: the sound the pair makes.
    std::vector<float> DecodeSum() const;

private:
    Document& document;
    int sampleNumber;
    int partner;
    // The other side's start less the named side's, taken before the edit.
    std::int64_t startDistance;
};

} // namespace Velmora::Cli
