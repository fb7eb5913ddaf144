/*
 * Gives named compile-time constants to the file name and line number that a failing image check
 * reports, so the check can name a location instead of its own place in the code. Each constant
 * pairs one of two shared file names with a literal number, and nothing is computed or changed at
 * run time. Setter locations sit in nested namespaces because the same setter names occur in more
 * than one group. Moving or reformatting the checks therefore leaves the reported numbers as they
 * are, and editing a number here changes what is reported.
 */
#pragma once

#include <string_view>

#include "Orbilex/Core/SourceLocation.h"

// The fixed locations that the reports of the image's documented checks carry, wherever each check now
// lives, since callers and tests may rely on them. Every other check of the image reports where it stands.
namespace Velmora::Core::DataModels::SampleImageLocations
{

using Orbilex::Core::SourceLocation;

// Both names are declared ahead of the locations because the constexpr initializers below read
// them. They are bare file names without a directory, so a comparison against a full path does not
// match. The views refer to string literals, which live as long as the program.
inline constexpr std::string_view SourceFile = "SampleImage.cpp";
inline constexpr std::string_view HeaderFile = "SampleImage.h";

// The file comes first and the number second. Within one file name no number is used twice, so the
// pair alone tells which check failed: 1395 and 1398 keep the two missing-argument cases of
// loading apart.
inline constexpr SourceLocation LoadMetaImageMissing{SourceFile, 1395};
inline constexpr SourceLocation LoadSampleImageMissing{SourceFile, 1398};
inline constexpr SourceLocation LoadBadMakerId{SourceFile, 1408};
inline constexpr SourceLocation LoadBadFormatId{SourceFile, 1409};
inline constexpr SourceLocation LoadBadTrailer{SourceFile, 1436};
inline constexpr SourceLocation ImportMultisampleCheckList{SourceFile, 1479};
inline constexpr SourceLocation ImportSampleCheckList{SourceFile, 1480};
inline constexpr SourceLocation InsertMultisamplePosition{SourceFile, 1523};
inline constexpr SourceLocation RemoveMultisampleId{SourceFile, 1535};
inline constexpr SourceLocation MoveMultisampleId{SourceFile, 1547};
inline constexpr SourceLocation MoveMultisamplePosition{SourceFile, 1548};
inline constexpr SourceLocation CopyMultisampleId{SourceFile, 1561};
inline constexpr SourceLocation CopyMultisamplePosition{SourceFile, 1562};
// Numbers within one operation need not be adjacent: the id is at 1584 but the position at 1587,
// so one cannot be derived from the other by adding one.
inline constexpr SourceLocation InsertIndexId{SourceFile, 1584};
inline constexpr SourceLocation InsertIndexPosition{SourceFile, 1587};
inline constexpr SourceLocation RemoveIndexId{SourceFile, 1626};
inline constexpr SourceLocation RemoveIndexIndex{SourceFile, 1627};
inline constexpr SourceLocation MoveIndexId{SourceFile, 1647};
inline constexpr SourceLocation MoveIndexIndex{SourceFile, 1650};
inline constexpr SourceLocation MoveIndexPosition{SourceFile, 1651};
inline constexpr SourceLocation CheckIndicesId{SourceFile, 1663};
inline constexpr SourceLocation CheckIndicesOrder{SourceFile, 1671};
inline constexpr SourceLocation RemoveSampleId{SourceFile, 1682};
// Has its own number, 1684, so that a refusal because of use can be told from the bad id at 1682.
inline constexpr SourceLocation RemoveSampleInUse{SourceFile, 1684};
inline constexpr SourceLocation MoveSampleId{SourceFile, 1698};
inline constexpr SourceLocation MoveSamplePosition{SourceFile, 1699};
inline constexpr SourceLocation CopySampleId{SourceFile, 1733};
inline constexpr SourceLocation CopySamplePosition{SourceFile, 1734};
inline constexpr SourceLocation OptimizeSamplesTrailer{SourceFile, 1804};

// The three checks of InsertSample name the class's header.
inline constexpr SourceLocation InsertSampleRoom{HeaderFile, 407};
inline constexpr SourceLocation InsertSampleLength{HeaderFile, 408};
// The file name matters here: 409 is also the number of Index::SetPitch, and only HeaderFile
// against SourceFile separates the two reports.
inline constexpr SourceLocation InsertSamplePosition{HeaderFile, 409};

namespace MetaImageHeader
{
inline constexpr SourceLocation SetMakerId{SourceFile, 44};
inline constexpr SourceLocation SetFormatId{SourceFile, 63};
inline constexpr SourceLocation SetUnknown1{SourceFile, 81};
inline constexpr SourceLocation SetUnknown2{SourceFile, 104};
} // namespace MetaImageHeader

namespace Multisample
{
inline constexpr SourceLocation SetOffsetCount{SourceFile, 199};
} // namespace Multisample

namespace Index
{
inline constexpr SourceLocation SetSampleId{SourceFile, 323};
inline constexpr SourceLocation SetBank{SourceFile, 341};
inline constexpr SourceLocation SetTopKey{SourceFile, 359};
inline constexpr SourceLocation SetOriginalKey{SourceFile, 376};
// Sample declares a SetPitch too, at 718 instead of 409. Keep the namespace qualifier at the point
// of use, since opening both namespaces with using-directives makes the plain name ambiguous.
inline constexpr SourceLocation SetPitch{SourceFile, 409};
inline constexpr SourceLocation SetLevel{SourceFile, 426};
// A setter with two checks gets two locations, here 443 and 444, so a report shows which of them
// failed.
inline constexpr SourceLocation SetUnknown1Rule{SourceFile, 443};
inline constexpr SourceLocation SetUnknown1Range{SourceFile, 444};
inline constexpr SourceLocation SetUnknown2Rule{SourceFile, 461};
inline constexpr SourceLocation SetUnknown2Range{SourceFile, 462};
inline constexpr SourceLocation SetFilterCutoff{SourceFile, 479};
inline constexpr SourceLocation SetFilterResonance{SourceFile, 496};
inline constexpr SourceLocation SetFadeInTime{SourceFile, 513};
inline constexpr SourceLocation SetUnknown3Rule{SourceFile, 530};
inline constexpr SourceLocation SetUnknown3Range{SourceFile, 531};
inline constexpr SourceLocation SetLevelBoost{SourceFile, 548};
inline constexpr SourceLocation SetLowBoost{SourceFile, 565};
inline constexpr SourceLocation SetEqLow{SourceFile, 582};
inline constexpr SourceLocation SetEqMid{SourceFile, 599};
inline constexpr SourceLocation SetEqHigh{SourceFile, 616};
} // namespace Index

namespace Sample
{
inline constexpr SourceLocation SetPitch{SourceFile, 718};
inline constexpr SourceLocation SetLoopTune{SourceFile, 735};
inline constexpr SourceLocation SetUnknown1Rule{SourceFile, 752};
inline constexpr SourceLocation SetUnknown1Range{SourceFile, 753};
inline constexpr SourceLocation SetUnknown2Rule{SourceFile, 786};
inline constexpr SourceLocation SetUnknown2Range{SourceFile, 787};
inline constexpr SourceLocation SetUnknown3Rule{SourceFile, 836};
inline constexpr SourceLocation SetUnknown3Range{SourceFile, 837};
inline constexpr SourceLocation SetFilterCoefficient1{SourceFile, 854};
inline constexpr SourceLocation SetFilterCoefficient2{SourceFile, 871};
inline constexpr SourceLocation SetStartAddress{SourceFile, 888};
inline constexpr SourceLocation SetOffset1Address{SourceFile, 933};
inline constexpr SourceLocation SetLoopAddress{SourceFile, 953};
inline constexpr SourceLocation SetEndAddress{SourceFile, 973};
inline constexpr SourceLocation SetUnknown4Rule{SourceFile, 1018};
inline constexpr SourceLocation SetUnknown4Range{SourceFile, 1019};
inline constexpr SourceLocation SetUnknown5Rule{SourceFile, 1036};
inline constexpr SourceLocation SetUnknown5Range{SourceFile, 1037};
// Offsets 2 to 8 are 20 apart, from 1054 to 1174, but the pattern does not reach back to offset 1:
// it would give 1034, while SetOffset1Address is 933. Use the named constants rather than
// computing a number from the offset's index.
inline constexpr SourceLocation SetOffset2Address{SourceFile, 1054};
inline constexpr SourceLocation SetOffset3Address{SourceFile, 1074};
inline constexpr SourceLocation SetOffset4Address{SourceFile, 1094};
inline constexpr SourceLocation SetOffset5Address{SourceFile, 1114};
inline constexpr SourceLocation SetOffset6Address{SourceFile, 1134};
inline constexpr SourceLocation SetOffset7Address{SourceFile, 1154};
inline constexpr SourceLocation SetOffset8Address{SourceFile, 1174};
} // namespace Sample

} // namespace Velmora::Core::DataModels::SampleImageLocations
