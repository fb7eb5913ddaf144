// Drives the main window view model as its shell would, with every choice taken from fuzzed bytes: the
// document, list, index and zero-crossing commands (each only when it can execute), the selections, the row
// setters and the settings; the scripted shell answers every dialog. After every step the rows must be the
// image's records; errors may only reach the shell in its two forms.
//
// Input: a script of steps, each a step byte followed by its arguments and the answers of the dialogs that
// the step opens.

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DataModels/SampleImage.h"
#include "FuzzCheck.h"
#include "FuzzShell.h"
#include "FuzzedBytes.h"
#include "ImageState.h"
#include "Orbilex/Audio/AudioSampleType.h"
#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/FileStream.h"
#include "Orbilex/Multimedia/AudioBackend.h"
#include "Orbilex/Multimedia/WaveStream.h"
#include "RowInvariants.h"
#include "SmallImage.h"
#include "Tarvenel/ComponentModel/CancelEventArgs.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/TemporaryFolder.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace
{

using Orbilex::Core::FileStream;
using Orbilex::Core::Stream;
using Tarvenel::Windows::Input::ICommand;
using Velmora::Core::DataModels::SampleImage;
using Velmora::Core::ViewModels::IndexViewModel;
using Velmora::Core::ViewModels::MainWindowViewModel;
using Velmora::Core::ViewModels::MultisampleViewModel;
using Velmora::Core::ViewModels::SampleViewModel;
using Velmora::Fuzz::FuzzedBytes;
using Velmora::TestSupport::WriteBytes;

// Bounds the work of one input: a longer script is cut off here, while a shorter one ends when its
// bytes run out.
constexpr int MaxSteps = 48;
constexpr int MaxNameLength = 30;

// The entry point takes a step byte modulo Count, so any byte names a step: with 13 steps, byte 15
// gives 2, IndexCommand. Count must stay last, and inserting or reordering steps changes what a
// stored input replays.
enum class Step
{
    MainWindowCommand,
    ExitConfirm,
    IndexCommand,
    ZeroCrossCommand,
    SelectMultisample,
    SelectIndex,
    SelectSample,
    SetSampleAddress,
    SetSampleField,
    SetMultisampleField,
    SetIndexField,
    ChangeSetting,
    ReadSampleData,
    Count,
};

void WriteWave(const stdext::tstring& fileName, Orbilex::Audio::AudioSampleType type, int rate, int frames)
{
    std::vector<float> values(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        // The index is cast to int before the subtraction, as an unsigned one would wrap below 8.
        // The result is a ramp from -0.8 (i = 0) to 0.8 (i = 16) that starts again at i = 17.
        values[i] = static_cast<float>(static_cast<int>(i % 17) - 8) / 10.0f;
    }
    FileStream file(fileName, Stream::Mode::Write);
    Orbilex::Multimedia::WaveStream wave(file);
    wave.SetFormat(rate, type);
    wave.Write<float>(values.size(), values.data());
    // The stream works on the file, so it lets go while the file is still open.
    wave.Detach();
    file.Close();
}

// A header and one multisample whose run lies beyond the index list, which Open and Import refuse.
std::vector<std::uint8_t> DamagedMetaImage()
{
    SampleImage image;
    std::vector<std::uint8_t> bytes = Velmora::Fuzz::ImageState::RecordBytesOf(image);
    bytes[12] = 1;
    const SampleImage::Multisample broken(5, 2, 8, L"Broken");
    const auto* brokenBytes = reinterpret_cast<const std::uint8_t*>(&broken);
    // Appends the record as it lies in memory, so this relies on the struct having the layout of
    // the file.
    bytes.insert(bytes.end(), brokenBytes, brokenBytes + sizeof(broken));
    return bytes;
}

// A sound pair but for a zone that plays a sample the image does not have, which Open and Import take.
void WriteImageWithAStaleZone(const stdext::tstring& folder)
{
    SampleImage image;
    Velmora::Fuzz::BuildSmallImage(image, 1);
    image.GetIndices().front()->SetSampleId(9);
    image.Save(folder);
}

// The files that the scripted dialogs can offer. The constructor body fills the offers with paths
// inside scratch, so the folder must live as long as they are used.
struct Fixture
{
    Fixture()
    {
        for (const int variant : {0, 2})
        {
            SampleImage image;
            Velmora::Fuzz::BuildSmallImage(image, variant);
            image.Save(scratch.Folder("image-" + std::to_string(variant)));
        }
        WriteImageWithAStaleZone(scratch.Folder("stale-zone"));
        // Called for its effect: the folder has to exist before the two files below go into it.
        scratch.Folder("damaged");
        WriteBytes(scratch.Path("damaged/META.IMG"), DamagedMetaImage());
        // Pairs the damaged records with sample data that was saved properly, so only META.IMG is
        // at fault. It needs image-0, which the loop above has saved by now.
        std::filesystem::copy_file(scratch.Path("image-0/SAMPLE.IMG"), scratch.Path("damaged/SAMPLE.IMG"));
        // The two good files differ in channel count, sample format, rate and length, so that
        // imports meet more than one kind.
        WriteWave(scratch.WidePath("mono.wav"), Orbilex::Audio::AudioSampleType::Monaural16Bit, 44100, 40);
        WriteWave(scratch.WidePath("stereo.wav"), Orbilex::Audio::AudioSampleType::StereoFloat, 48000, 30);
        // Six bytes: the RIFF tag and two more, which is less than the 12 bytes that a RIFF header
        // with its form type takes.
        WriteBytes(scratch.Path("damaged.wav"), std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 4, 0});
        // Besides good and damaged images the list has a path with a trailing slash, a folder
        // without files and one that is never created here.
        offers.folders = {scratch.WidePath("image-0"), scratch.WidePath("image-2") + L"/",
                          scratch.WidePath("damaged"), scratch.WidePath("stale-zone"),
                          scratch.Folder("empty"),     scratch.Folder("saved"),
                          scratch.WidePath("missing")};
        offers.waveFiles = {scratch.WidePath("mono.wav"), scratch.WidePath("stereo.wav"),
                            scratch.WidePath("damaged.wav"), scratch.WidePath("missing.wav")};
        // The second path lies in a folder that the fixture does not create, so that an export can
        // also meet a file it cannot open.
        offers.exportFiles = {scratch.WidePath("exported.wav"), scratch.WidePath("missing/exported.wav")};
    }

    Velmora::TestSupport::TemporaryFolder scratch;
    Velmora::Fuzz::FuzzShell::Offers offers;
};

Fixture& GetFixture()
{
    // Built on the first call and kept until the process ends, so the files are written once and
    // not for each input. What a run leaves in the folder is still there for the next one.
    static Fixture fixture;
    return fixture;
}

// Callers have already taken the bytes that chose the command, so a command that cannot execute
// still moves the script on.
void RunIfExecutable(ICommand& command, const std::any& parameter = {})
{
    if (command.CanExecute(parameter))
    {
        command.Execute(parameter);
    }
}

// A row of the list or, for -1, none.
template <class Rows> typename Rows::const_iterator::value_type TakeRow(const Rows& rows, FuzzedBytes& input)
{
    // An empty list leaves only -1 to choose, so no element is looked up. With three rows the
    // choice runs from -1 to 2.
    const int number = input.TakeInt(-1, rows.GetCount() - 1);
    return number < 0 ? nullptr : rows[number];
}

stdext::tstring TakeName(FuzzedBytes& input)
{
    stdext::tstring name;
    // Each byte becomes one character from 0 to 255, so a name can be empty or hold zero and
    // control characters.
    for (const std::uint8_t byte : input.TakeBytes(static_cast<std::size_t>(input.TakeInt(0, MaxNameLength))))
    {
        name += static_cast<wchar_t>(byte);
    }
    return name;
}

void RunMainWindowCommand(MainWindowViewModel& viewModel, FuzzedBytes& input)
{
    // The position in this array is the number taken from the input, so reordering or adding
    // commands changes what stored inputs do. The exit command is left out because it needs a
    // parameter and has its own step.
    ICommand* const commands[] = {
        &viewModel.GetNewCommand(),
        &viewModel.GetOpenCommand(),
        &viewModel.GetSaveCommand(),
        &viewModel.GetImportCommand(),
        &viewModel.GetAppendMultisampleCommand(),
        &viewModel.GetInsertMultisampleCommand(),
        &viewModel.GetCopyMultisampleCommand(),
        &viewModel.GetUpMultisampleCommand(),
        &viewModel.GetDownMultisampleCommand(),
        &viewModel.GetRemoveMultisampleCommand(),
        &viewModel.GetAppendSampleCommand(),
        &viewModel.GetInsertSampleCommand(),
        &viewModel.GetCopySampleCommand(),
        &viewModel.GetUpSampleCommand(),
        &viewModel.GetDownSampleCommand(),
        &viewModel.GetRemoveSampleCommand(),
        &viewModel.GetExportSampleCommand(),
        &viewModel.GetShowEmphasisFilterImpulseResponseCommand(),
        &viewModel.GetSaveAsCommand(),
    };
    RunIfExecutable(*commands[input.TakeInt(0, static_cast<int>(std::size(commands)) - 1)]);
}

// Works on the commands of the given row, so the caller must have a selected multisample first.
void RunIndexCommand(MultisampleViewModel& row, FuzzedBytes& input)
{
    ICommand* const commands[] = {
        &row.GetAppendIndexCommand(), &row.GetInsertIndexCommand(), &row.GetUpIndexCommand(),
        &row.GetDownIndexCommand(),   &row.GetRemoveIndexCommand(), &row.GetCheckIndicesCommand(),
    };
    RunIfExecutable(*commands[input.TakeInt(0, static_cast<int>(std::size(commands)) - 1)]);
}

SampleViewModel::AddressField TakeAddressField(FuzzedBytes& input)
{
    // AddressFieldCount is the bound and not a field, hence the -1: the cast yields only real
    // fields.
    return static_cast<SampleViewModel::AddressField>(
        input.TakeInt(0, static_cast<int>(SampleViewModel::AddressFieldCount) - 1));
}

void RunZeroCrossCommand(SampleViewModel& row, FuzzedBytes& input)
{
    // Taken into a local first, so that the field's bytes are read before the direction's in a
    // fixed order.
    const SampleViewModel::AddressField field = TakeAddressField(input);
    RunIfExecutable(input.TakeBool() ? row.GetMoveAddressToNextZeroCrossPointCommand(field)
                                     : row.GetMoveAddressToPreviousZeroCrossPointCommand(field));
}

void SetSampleField(SampleViewModel& row, FuzzedBytes& input)
{
    switch (input.TakeInt(0, 4))
    {
    case 0:
        return row.SetName(TakeName(input));
    case 1:
        // The range runs past both ends of a signed 16-bit number, so the setter also gets values
        // that do not fit one, such as -40000.
        return row.SetPitch(input.TakeInt(-40000, 40000));
    case 2:
        return row.SetLoopTune(input.TakeInt(-100, 100));
    case 3:
        // Gives -2.2 to 2.2 in steps of 0.001; 1500 becomes 1.5. Dividing by a double keeps the
        // fraction.
        return row.SetFilterCoefficient1(input.TakeInt(-2200, 2200) / 1000.0);
    default:
        return row.SetReverse(input.TakeBool());
    }
}

void SetMultisampleField(MultisampleViewModel& row, FuzzedBytes& input)
{
    if (input.TakeBool())
    {
        row.SetName(TakeName(input));
    }
    else
    {
        // Includes a negative count and zero, next to small ordinary ones.
        row.SetOffsetCount(input.TakeInt(-1, 9));
    }
}

void SetIndexField(IndexViewModel& row, int sampleCount, FuzzedBytes& input)
{
    switch (input.TakeInt(0, 2))
    {
    case 0:
        // Goes two below the first id and two past the last. With three samples that is -2 to 4,
        // of which 0, 1 and 2 name a sample.
        return row.SetSampleId(input.TakeInt(-2, sampleCount + 1));
    case 1:
        // One past either end of the key range 0 to 127, so that both limits are tried from inside
        // and outside.
        return row.SetTopKey(input.TakeInt(-1, 128));
    default:
        return row.SetOriginalKey(input.TakeInt(-1, 128));
    }
}

void ChangeSetting(MainWindowViewModel& viewModel, FuzzedBytes& input)
{
    switch (input.TakeInt(0, 2))
    {
    case 0:
        return viewModel.SetIsAutoNormalizationEnabled(input.TakeBool());
    case 1:
        return viewModel.SetAreUnknownFieldsEnabled(input.TakeBool());
    default:
        return viewModel.SetSampleDataMode(input.TakeInt(0, 2));
    }
}

// Runs one step. A step that lacks its selection or draws no row does nothing and takes no further
// bytes, so the next byte of the input is then read as a new step.
void RunStep(Step step, MainWindowViewModel& viewModel, FuzzedBytes& input)
{
    // Held as the shell's bindings hold them, for as long as the step runs.
    const std::shared_ptr<MultisampleViewModel> selectedMultisample = viewModel.GetSelectedMultisample();
    const std::shared_ptr<SampleViewModel> selectedSample = viewModel.GetSelectedSample();
    switch (step)
    {
    case Step::MainWindowCommand:
        return RunMainWindowCommand(viewModel, input);
    case Step::ExitConfirm:
    {
        Tarvenel::ComponentModel::CancelEventArgs closing;
        // The handler gets the address of a local, which lives until the command returns. Its
        // answer is not read afterwards, so the script goes on whether or not the exit was
        // cancelled.
        return RunIfExecutable(viewModel.GetExitConfirmCommand(), std::any(&closing));
    }
    case Step::IndexCommand:
        if (selectedMultisample)
        {
            RunIndexCommand(*selectedMultisample, input);
        }
        return;
    case Step::ZeroCrossCommand:
        if (selectedSample)
        {
            RunZeroCrossCommand(*selectedSample, input);
        }
        return;
    case Step::SelectMultisample:
        // Drawing no row passes null, which clears the selection.
        return viewModel.SetSelectedMultisample(TakeRow(viewModel.GetMultisamples(), input));
    case Step::SelectIndex:
        if (selectedMultisample)
        {
            selectedMultisample->SetSelectedIndex(TakeRow(selectedMultisample->GetIndices(), input));
        }
        return;
    case Step::SelectSample:
        return viewModel.SetSelectedSample(TakeRow(viewModel.GetSamples(), input));
    case Step::SetSampleAddress:
        // The row is drawn before the field and the address; without a row neither of them is
        // taken from the input.
        if (const auto row = TakeRow(viewModel.GetSamples(), input))
        {
            const SampleViewModel::AddressField field = TakeAddressField(input);
            // Keeps the low 25 bits, so addresses run from 0 to 33554431; 0xFE000010 becomes 0x10.
            row->SetAddress(field, input.TakeU32() & 0x1FFFFFF);
        }
        return;
    case Step::SetSampleField:
        if (const auto row = TakeRow(viewModel.GetSamples(), input))
        {
            SetSampleField(*row, input);
        }
        return;
    case Step::SetMultisampleField:
        if (const auto row = TakeRow(viewModel.GetMultisamples(), input))
        {
            SetMultisampleField(*row, input);
        }
        return;
    case Step::SetIndexField:
        // Without a selected multisample this is null at once, and no bytes are taken for a row.
        if (const auto row =
                selectedMultisample ? TakeRow(selectedMultisample->GetIndices(), input) : nullptr)
        {
            // The sample count is read now, since earlier steps may have added or removed samples.
            SetIndexField(*row, viewModel.GetSamples().GetCount(), input);
        }
        return;
    case Step::ChangeSetting:
        return ChangeSetting(viewModel, input);
    case Step::ReadSampleData:
        static_cast<void>(
            viewModel.GetSampleData(input.TakeInt(-2, static_cast<int>(SampleImage::SampleDataSize))));
        return;
    // Not reached, because the step is taken modulo Count. Listing it instead of a default lets
    // the compiler warn when a new step has no case.
    case Step::Count:
        return;
    }
}

// The two forms in which errors reach the shell: its own errors from the converted handlers and setters,
// and the system's exceptions from the selection setters and getters, which convert nothing.
void RunReportedStep(Step step, MainWindowViewModel& viewModel, FuzzedBytes& input)
{
    // Only these two types are swallowed. Any other exception leaves the entry point and ends the
    // run as a finding.
    try
    {
        RunStep(step, viewModel, input);
    }
    catch (const Tarvenel::ComponentModel::PresentationException&)
    {
    }
    catch (const Orbilex::Core::ComException&)
    {
    }
}

} // namespace

// The function that libFuzzer calls for each input. It makes a new view model, ties the scripted
// shell to it and runs steps until the bytes or the step limit run out, checking the rows after
// each one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fixture& fixture = GetFixture();
    // The switch is static and so shared by all images in the process. It is set before and after
    // the run, so that no input inherits a state from the one before it.
    SampleImage::SetValidationCheckEnabled(true);
    FuzzedBytes input(data, size);
    const auto viewModel =
        std::make_unique<MainWindowViewModel>(Orbilex::Multimedia::AudioBackend::Virtual());
    {
        // The shell draws its dialog answers from the same input object, so they lie in the script
        // right behind the arguments of the step that opens the dialog. The inner block ends the
        // shell before the view model is disposed of.
        const Velmora::Fuzz::FuzzShell shell(*viewModel, input, fixture.offers);
        for (int step = 0; step < MaxSteps && !input.IsEmpty(); ++step)
        {
            const auto kind = static_cast<Step>(input.TakeByte() % static_cast<int>(Step::Count));
            RunReportedStep(kind, *viewModel, input);
            // Also runs after a step that reported an error, so a refused operation must leave
            // rows and records in agreement too.
            Velmora::Fuzz::RequireRowsMatchRecords(*viewModel);
        }
    }
    viewModel->Dispose();
    SampleImage::SetValidationCheckEnabled(true);
    return 0;
}
