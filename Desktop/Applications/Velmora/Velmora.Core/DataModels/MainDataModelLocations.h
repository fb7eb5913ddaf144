#pragma once

#include "Orbilex/Core/SourceLocation.h"

// The fixed locations that the reports of the data model's two documented failures carry: the model's
// main source file and a line each. Every other check reports where it stands.
namespace Velmora::Core::DataModels::MainDataModelLocations
{

using Orbilex::Core::SourceLocation;

inline constexpr SourceLocation ChannelCount{"MainDataModel.cpp", 336};
inline constexpr SourceLocation ExportSampleId{"MainDataModel.cpp", 362};

} // namespace Velmora::Core::DataModels::MainDataModelLocations
