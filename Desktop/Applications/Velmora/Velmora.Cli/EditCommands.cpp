/*
 * Edits the header, samples, multisamples and key zones of a pair from command-line words. The
 * constructor binds the words to fields; a handler splits them into a target row and property
 * assignments, checks what it can, and only then opens the document. Rows are changed through
 * property setters or through the view model's commands, which act on the selected row, so
 * selection comes before execution. A refusal is an exception that leaves the handler before its
 * commit, so the edit it stopped is not saved by that command.
 */
#include "EditCommands.h"

#include <optional>

#include "CoefficientCheck.h"
#include "Orbilex/Core/TextHelpers.h"
#include "PropertyValue.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/PairedSampleEdit.h"
#include "ViewModels/PropertyErrorContext.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Cli
{
namespace
{

using Tarvenel::Windows::Input::ICommand;

// Names the row for refusals and warnings. A zone needs both numbers; a kind without a case of its
// own is the header.
std::wstring Named(const RowTarget& target)
{
    using Core::ViewModels::PropertyErrorContext;
    switch (target.kind)
    {
    case RowTarget::Kind::Multisample:
        return PropertyErrorContext::NameMultisample(target.number);
    case RowTarget::Kind::Index:
        return PropertyErrorContext::NameZone(target.number, target.indexNumber);
    case RowTarget::Kind::Sample:
        return PropertyErrorContext::NameSample(target.number);
    default:
        return PropertyErrorContext::NameHeader();
    }
}

// Steps the row up or down one place at a time, as the list's buttons do, until it stands at the position.
void StepTo(int position, int count, auto getNumber, ICommand& up, ICommand& down)
{
    // Checked before the first step, so a position outside the list moves nothing. An empty list
    // refuses every position.
    if (position < 0 || position >= count)
    {
        throw CommandError::Failure(L"position " + std::to_wstring(position) +
                                    L" lies outside the list (0 to " + std::to_wstring(count - 1) + L")");
    }
    // The row's number changes with each step and is read anew. From 5 to 2 the row goes up three
    // times, through 4 and 3; at its own position it takes no step. A command that cannot run
    // throws, which also ends the loop.
    while (getNumber() != position)
    {
        Document::Execute(getNumber() > position ? up : down, L"the row cannot move");
    }
}

// The record takes any SampleId up to 32767, but a zone that names no sample of the image damages the key
// map; the desktop offers only the samples there are.
void RequireSamplesExist(Document& document, const std::vector<PropertyAssignment>& assignments)
{
    for (const auto& assignment : assignments)
    {
        // Other properties hold no reference to a sample and are left to their setters.
        if (assignment.GetName() != "SampleId")
        {
            continue;
        }
        // -1 is no sample; the record itself refuses the numbers below.
        if (const int sampleId = PropertyValue::ParseInteger("SampleId", assignment.GetValue());
            sampleId >= 0)
        {
            // Called for its refusal alone: a number without a sample throws, and the row returned
            // is not needed.
            document.GetSample(sampleId);
        }
    }
}

// New coefficients must decode; a pair the record already holds may stay whatever it is.
void RequireDecodableCoefficients(const Document::SampleViewModel& sample,
                                  const std::vector<PropertyAssignment>& assignments)
{
    // Empty means not assigned, which a number such as 0 could not express.
    std::optional<double> coefficient1;
    std::optional<double> coefficient2;
    // A coefficient assigned twice keeps its last value, the one that stands after the assignments
    // are applied in order.
    for (const auto& assignment : assignments)
    {
        if (assignment.GetName() == "FilterCoefficient1")
        {
            coefficient1 = PropertyValue::ParseReal(assignment.GetName(), assignment.GetValue());
        }
        else if (assignment.GetName() == "FilterCoefficient2")
        {
            coefficient2 = PropertyValue::ParseReal(assignment.GetName(), assignment.GetValue());
        }
    }
    // Without a new coefficient there is no check, so a sample with an odd pair can still be
    // renamed.
    if (coefficient1 || coefficient2)
    {
        // The two are judged together. If only the first is assigned, it is tested with the second
        // one the sample already holds.
        CoefficientCheck::Require(L"sample " + std::to_wstring(sample.GetNumber()),
                                  coefficient1.value_or(sample.GetFilterCoefficient1()),
                                  coefficient2.value_or(sample.GetFilterCoefficient2()));
    }
}

} // namespace

// The options write into this object's fields and the handlers capture it, so it must stay in
// place while the commands can run. The fields are shared between commands: what, arguments,
// folder and outputFolder serve several of them.
EditCommands::EditCommands(CommandRegistrar& registrar) : session(registrar.GetSession())
{
    // Gives a command its folder, target, arguments and output options. withHeader both words the
    // help and limits what the option accepts.
    const auto addTarget = [&](CLI::App* command, bool withHeader, const std::string& help)
    {
        registrar.AddFolder(command, folder);
        command
            ->add_option("WHAT", what,
                         withHeader ? "header, sample, multisample or index" : "sample, multisample or index")
            ->required()
            ->check(CLI::IsMember(RowTarget::GetWords(withHeader)));
        // One list takes the row numbers and whatever follows them; the handler separates the two,
        // as their count depends on WHAT.
        command->add_option("ARGUMENTS", arguments, help);
        command->footer(RowProperties::DescribeSettable());
        registrar.AddOutput(command, outputFolder);
    };
    // For the commands that assign properties: set, copy and add-index.
    const auto addUnknownFields = [&](CLI::App* command)
    {
        command->add_flag("--unknown-fields", areUnknownFieldsEnabled,
                          "Allow setting the Unknown... fields (turns the records' validation check off)");
        command->add_flag("--clamp", isClampAccepted,
                          "Store what the row takes of a value it cannot hold (clamped, cut or rounded) and "
                          "say what was stored, instead of refusing it");
    };

    CLI::App* set = registrar.Add("set", "Set properties of the header, a sample, a multisample or a zone",
                                  [this] { return Set(); });
    addTarget(set, true, "N (or M K for an index), then PROP=VALUE...");
    addUnknownFields(set);
    set->add_flag("--pair", isPaired,
                  "The sample is a NAME-L or NAME-R sample: set its addresses (at the same distance from the "
                  "other side's start), OneShot, Pitch and LoopTune on the other side as well");

    addTarget(
        registrar.Add("remove", "Remove a sample, a multisample or a zone", [this] { return Remove(); }),
        false, "N, or M K for an index");

    CLI::App* copy = registrar.Add("copy", "Copy a sample, a multisample or a zone to the place after it",
                                   [this] { return Copy(); });
    addTarget(copy, false, "N (or M K for an index), then PROP=VALUE... for the copy");
    addUnknownFields(copy);

    addTarget(registrar.Add("move", "Move a sample, a multisample or a zone to a new position",
                            [this] { return Move(); }),
              false, "N (or M K for an index), then the new position");

    CLI::App* addMultisample =
        registrar.Add("add-multisample", "Append a multisample", [this] { return AddMultisample(); });
    registrar.AddFolder(addMultisample, folder);
    addMultisample->add_option("--name", name, "Its name (at most 24 characters)");
    registrar.AddOutput(addMultisample, outputFolder);
    registrar.AddJson(addMultisample);

    CLI::App* addIndex =
        registrar.Add("add-index", "Append a key zone to multisample M", [this] { return AddIndex(); });
    registrar.AddFolder(addIndex, folder);
    // The multisample's number goes into position, which AddIndex uses both to select the row and
    // to name it in the output.
    addIndex->add_option("M", position, "The multisample")->required();
    addIndex->add_option("ASSIGNMENTS", arguments, "PROP=VALUE... for the new zone");
    addIndex->footer(RowProperties::DescribeSettable());
    addUnknownFields(addIndex);
    registrar.AddOutput(addIndex, outputFolder);
    registrar.AddJson(addIndex);
}

// Splits the words into a row and its assignments without opening the pair. For "index 2 5
// SampleId=7" the target takes 2 and 5, and SampleId=7 remains to be parsed.
RowTarget EditCommands::TakeTarget(bool withHeader, std::vector<PropertyAssignment>& assignments) const
{
    // A copy, because taking the target removes its numbers from the list while the parsed options
    // must stay as they are.
    std::vector<std::string> rest = arguments;
    const RowTarget target = RowTarget::Take(what, rest);
    // Remove and Copy treat their default case as a sample, so a header must not get past this
    // point.
    if (!withHeader && target.kind == RowTarget::Kind::Header)
    {
        throw CommandError::Usage(L"the header is no list row");
    }
    assignments = PropertyAssignment::Parse(rest);
    // Done before the caller opens the document, so a property the row does not accept is refused
    // without a lock or a load.
    CheckAssignments(target.kind, assignments);
    return target;
}

// Each kind of row has its own property table, so a name that is valid for a sample may be refused
// for a zone. The flag for unknown fields is passed along for the table's check.
void EditCommands::CheckAssignments(RowTarget::Kind kind,
                                    const std::vector<PropertyAssignment>& assignments) const
{
    switch (kind)
    {
    case RowTarget::Kind::Header:
        return PropertyAssignment::Check(RowProperties::OfHeader(), assignments, areUnknownFieldsEnabled);
    case RowTarget::Kind::Multisample:
        return PropertyAssignment::Check(RowProperties::OfMultisample(), assignments,
                                         areUnknownFieldsEnabled);
    case RowTarget::Kind::Index:
        return PropertyAssignment::Check(RowProperties::OfIndex(), assignments, areUnknownFieldsEnabled);
    case RowTarget::Kind::Sample:
        return PropertyAssignment::Check(RowProperties::OfSample(), assignments, areUnknownFieldsEnabled);
    }
}

Document& EditCommands::OpenForEdit()
{
    // The session is told of the flag at opening, because it turns off the records' validation
    // check, which would otherwise stand in the way of setting those fields.
    return session.Open(folder, areUnknownFieldsEnabled);
}

void EditCommands::ApplyToIndex(Document& document, int multisampleNumber, int indexNumber,
                                const std::vector<PropertyAssignment>& assignments) const
{
    // The sample numbers are checked ahead of the first setter, so a zone that would name a
    // missing sample is not changed at all.
    RequireSamplesExist(document, assignments);
    RowTarget target{RowTarget::Kind::Index, multisampleNumber, indexNumber};
    // Selecting the zone also refuses a multisample or zone number that does not exist.
    PropertyAssignment::Apply(RowProperties::OfIndex(), assignments,
                              document.SelectIndex(multisampleNumber, indexNumber), MakeContext(target));
}

void EditCommands::ApplyToSample(Document& document, int number,
                                 const std::vector<PropertyAssignment>& assignments) const
{
    auto& sample = document.GetSample(number);
    // Both coefficients are checked before either is set; the setters, working one at a time,
    // would not see the final combination.
    RequireDecodableCoefficients(sample, assignments);
    PropertyAssignment::Apply(RowProperties::OfSample(), assignments, sample,
                              MakeContext({RowTarget::Kind::Sample, number}));
}

PropertyAssignment::Context EditCommands::MakeContext(const RowTarget& target) const
{
    // The context carries the row's name for messages, whether an altered value may be stored, and
    // the stream that reports it.
    return {Named(target), isClampAccepted, session.GetTerminal().GetErrors()};
}

ExitStatus EditCommands::Set()
{
    std::vector<PropertyAssignment> assignments;
    const RowTarget target = TakeTarget(true, assignments);
    // Refused here, before the pair is locked and read for nothing.
    if (assignments.empty())
    {
        throw CommandError::Usage(L"set needs at least one PROP=VALUE");
    }
    // Only samples have another side; for other targets the option is refused instead of being
    // ignored.
    if (isPaired && target.kind != RowTarget::Kind::Sample)
    {
        throw CommandError::Usage(L"--pair sets a sample and its other side: it takes sample N");
    }
    Document& document = OpenForEdit();
    switch (target.kind)
    {
    case RowTarget::Kind::Header:
        PropertyAssignment::Apply(RowProperties::OfHeader(), assignments,
                                  document.GetViewModel().GetMetaImageHeader(), MakeContext(target));
        break;
    case RowTarget::Kind::Multisample:
        PropertyAssignment::Apply(RowProperties::OfMultisample(), assignments,
                                  document.GetMultisample(target.number), MakeContext(target));
        break;
    case RowTarget::Kind::Index:
        ApplyToIndex(document, target.number, target.indexNumber, assignments);
        break;
    case RowTarget::Kind::Sample:
        if (isPaired)
        {
            // The paired path does not go through ApplyToSample, so the coefficient check is
            // repeated here, against the sample named on the command line.
            RequireDecodableCoefficients(document.GetSample(target.number), assignments);
            PropertyAssignment::ApplyToPair(document.GetPair(target.number), assignments,
                                            MakeContext(target));
        }
        else
        {
            ApplyToSample(document, target.number, assignments);
        }
        break;
    }
    // Assignments that leave the pair unmodified cause no save, so the files stay untouched.
    if (document.GetViewModel().IsModified())
    {
        session.Commit(outputFolder);
    }
    return ExitStatus::Success;
}

ExitStatus EditCommands::Remove()
{
    std::vector<PropertyAssignment> assignments;
    const RowTarget target = TakeTarget(false, assignments);
    if (!assignments.empty())
    {
        throw CommandError::Usage(L"remove takes no PROP=VALUE");
    }
    Document& document = session.Open(folder);
    auto& viewModel = document.GetViewModel();
    // Worded before the removal, from the numbers the user typed.
    const std::wstring refusal = Named(target) + L" cannot be removed";
    switch (target.kind)
    {
    case RowTarget::Kind::Multisample:
        // The remove command takes no row; it works on the selection, so the wrong row would go
        // without this line.
        document.SelectMultisample(target.number);
        Document::Execute(viewModel.GetRemoveMultisampleCommand(), refusal);
        break;
    case RowTarget::Kind::Index:
        document.SelectIndex(target.number, target.indexNumber);
        // Zones are removed by their multisample's own command, and SelectIndex has just selected
        // that multisample.
        Document::Execute(viewModel.GetSelectedMultisample()->GetRemoveIndexCommand(), refusal);
        break;
    // Only a sample is left, as TakeTarget has refused the header.
    default:
        document.SelectSample(target.number);
        Document::Execute(viewModel.GetRemoveSampleCommand(), refusal);
        break;
    }
    // No check for changes is needed, since a command that could not run has already thrown.
    session.Commit(outputFolder);
    return ExitStatus::Success;
}

ExitStatus EditCommands::Copy()
{
    std::vector<PropertyAssignment> assignments;
    const RowTarget target = TakeTarget(false, assignments);
    Document& document = OpenForEdit();
    auto& viewModel = document.GetViewModel();
    const std::wstring refusal = Named(target) + L" cannot be copied";
    switch (target.kind)
    {
    case RowTarget::Kind::Multisample:
        document.SelectMultisample(target.number);
        Document::Execute(viewModel.GetCopyMultisampleCommand(), refusal);
        // The copy stands directly after its original, so copying row 4 applies the assignments to
        // row 5. The original keeps its values.
        PropertyAssignment::Apply(RowProperties::OfMultisample(), assignments,
                                  document.GetMultisample(target.number + 1),
                                  MakeContext({RowTarget::Kind::Multisample, target.number + 1}));
        break;
    case RowTarget::Kind::Index:
        // The zone's values are copied first and the assignments applied second, so that an
        // assignment overrides the copied value.
        CopyIndex(document, target);
        ApplyToIndex(document, target.number, target.indexNumber + 1, assignments);
        break;
    default:
        document.SelectSample(target.number);
        Document::Execute(viewModel.GetCopySampleCommand(), refusal);
        ApplyToSample(document, target.number + 1, assignments);
        break;
    }
    session.Commit(outputFolder);
    return ExitStatus::Success;
}

// Zones have no copy command: a new zone is inserted after the zone (or appended after the last) and takes
// every property of the zone through the setters. Fields of unknown meaning are copied only with
// --unknown-fields; without it a zone that sets them is refused rather than copied incompletely.
void EditCommands::CopyIndex(Document& document, const RowTarget& target) const
{
    Document::IndexViewModel& source = document.SelectIndex(target.number, target.indexNumber);
    auto& multisample = document.GetMultisample(target.number);
    const int next = target.indexNumber + 1;
    // Inserting puts the new zone in the selected one's place. To copy zone 2 of five, zone 3 is
    // selected and the copy becomes 3, pushing the old one to 4. Zone 4 has no successor to
    // select, so its copy is appended as 5.
    if (next < multisample.GetIndices().GetCount())
    {
        document.SelectIndex(target.number, next);
        Document::Execute(multisample.GetInsertIndexCommand(), Named(target) + L" cannot be copied");
    }
    else
    {
        Document::Execute(multisample.GetAppendIndexCommand(), Named(target) + L" cannot be copied");
    }
    // Whichever command ran, the new zone now stands at next.
    Document::IndexViewModel& copy = *multisample.GetIndices()[next];
    for (const auto& property : RowProperties::OfIndex())
    {
        const Output::Json value = property.get(source);
        // Properties without a setter cannot be copied. Equal ones are skipped too, so an unknown
        // field that already matches the new zone's value does not call for --unknown-fields.
        if (!property.set || value == property.get(copy))
        {
            continue;
        }
        if (property.IsUnknownField() && !areUnknownFieldsEnabled)
        {
            throw CommandError::Usage(Named(target) + L" sets " + stdext::from_utf8(property.name) +
                                      L"; --unknown-fields copies it");
        }
        // The value goes through its text form, as one typed on the command line would.
        property.set(copy, Output::ToText(value));
    }
}

ExitStatus EditCommands::Move()
{
    std::vector<std::string> rest = arguments;
    const RowTarget target = RowTarget::Take(what, rest);
    // Exactly one word must remain after the row's numbers: "index 2 5 0" leaves the position 0,
    // while "index 2 5" leaves none and is refused.
    if (target.kind == RowTarget::Kind::Header || rest.size() != 1)
    {
        throw CommandError::Usage(L"move takes sample N, multisample N or index M K, then the new position");
    }
    const int newPosition = RowTarget::ParseNumber("position", rest[0]);
    Document& document = session.Open(folder);
    auto& viewModel = document.GetViewModel();
    switch (target.kind)
    {
    case RowTarget::Kind::Multisample:
    {
        // The reference stays with the row object while it changes places, so its number tells
        // StepTo how far it has come.
        auto& row = document.SelectMultisample(target.number);
        StepTo(
            newPosition, viewModel.GetMultisamples().GetCount(), [&] { return row.GetNumber(); },
            viewModel.GetUpMultisampleCommand(), viewModel.GetDownMultisampleCommand());
        break;
    }
    case RowTarget::Kind::Index:
    {
        auto& row = document.SelectIndex(target.number, target.indexNumber);
        // Zones move within their own multisample, so both the count and the commands come from
        // the one just selected.
        auto& multisample = *viewModel.GetSelectedMultisample();
        StepTo(
            newPosition, multisample.GetIndices().GetCount(), [&] { return row.GetNumber(); },
            multisample.GetUpIndexCommand(), multisample.GetDownIndexCommand());
        break;
    }
    default:
    {
        auto& row = document.SelectSample(target.number);
        StepTo(
            newPosition, viewModel.GetSamples().GetCount(), [&] { return row.GetNumber(); },
            viewModel.GetUpSampleCommand(), viewModel.GetDownSampleCommand());
        break;
    }
    }
    // A row that already stands at the position is not moved, and by itself gives no reason to
    // save.
    if (viewModel.IsModified())
    {
        session.Commit(outputFolder);
    }
    return ExitStatus::Success;
}

ExitStatus EditCommands::AddMultisample()
{
    Document& document = session.Open(folder);
    auto& viewModel = document.GetViewModel();
    Document::Execute(viewModel.GetAppendMultisampleCommand(), L"no multisample can be added");
    // Appending adds at the end, so the new row has the highest number: with 8 rows it is 7.
    auto& row = document.GetMultisample(viewModel.GetMultisamples().GetCount() - 1);
    // Without --name the row keeps the name the append command gave it.
    if (!name.empty())
    {
        // Assigned as a property, so the name passes the same setter as one given to the set
        // command.
        PropertyAssignment::Apply(RowProperties::OfMultisample(), {PropertyAssignment("Name", name)}, row,
                                  MakeContext({RowTarget::Kind::Multisample, row.GetNumber()}));
    }
    session.Commit(outputFolder);
    // Printed after the commit, so a save that fails does not report a row as added.
    PrintAdded("multisample " + std::to_string(row.GetNumber()),
               RowProperties::ToJson(RowProperties::OfMultisample(), row));
    return ExitStatus::Success;
}

ExitStatus EditCommands::AddIndex()
{
    // The words are parsed and checked before the pair is opened, as TakeTarget does for the other
    // commands; here they hold assignments only, since M has its own option.
    const std::vector<PropertyAssignment> assignments = PropertyAssignment::Parse(arguments);
    CheckAssignments(RowTarget::Kind::Index, assignments);
    Document& document = OpenForEdit();
    // Selecting refuses a missing multisample and yields the row whose append command is run.
    auto& multisample = document.SelectMultisample(position);
    Document::Execute(multisample.GetAppendIndexCommand(), L"no zone can be added");
    // The appended zone is the last: with six zones its number is 5.
    const int zone = multisample.GetIndices().GetCount() - 1;
    ApplyToIndex(document, position, zone, assignments);
    session.Commit(outputFolder);
    // The zone is read back from the list, so the JSON shows what it holds after the assignments
    // rather than what was typed.
    PrintAdded("multisample " + std::to_string(position) + ": zone " + std::to_string(zone),
               RowProperties::ToJson(RowProperties::OfIndex(), *multisample.GetIndices()[zone]));
    return ExitStatus::Success;
}

// JSON output is the row's properties alone, without the number that the text line gives.
void EditCommands::PrintAdded(const std::string& added, const Output::Json& row) const
{
    const Output output = session.GetOutput();
    if (output.IsJson())
    {
        output.PrintJson(row);
    }
    else
    {
        output.PrintLine("added " + added);
    }
}

} // namespace Velmora::Cli
