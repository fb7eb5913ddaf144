#pragma once

// The classes that most benchmark programs name, declared once in the benchmarks' namespace; each program
// includes the headers of those it uses.
namespace Velmora::Core::DataModels
{
class MainDataModel;
class SampleImage;
} // namespace Velmora::Core::DataModels

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
} // namespace Velmora::Core::ViewModels

namespace Velmora::TestSupport
{
class TemporaryFolder;
} // namespace Velmora::TestSupport

namespace Velmora::Benchmarks
{

using Core::DataModels::MainDataModel;
using Core::DataModels::SampleImage;
using Core::ViewModels::MainWindowViewModel;
using TestSupport::TemporaryFolder;

} // namespace Velmora::Benchmarks
