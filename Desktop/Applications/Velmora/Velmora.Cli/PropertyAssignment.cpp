/*
 * Parses PROP=VALUE arguments, carries a sample's changes over to its paired partner, and words
 * the messages for refused, adjusted and moved values. The templates Check and Apply in the header
 * drive the helpers here: refusals leave as exceptions, while reports go to the context's notes
 * stream and let the command continue.
 */
#include "PropertyAssignment.h"

#include "Orbilex/Core/TextHelpers.h"
#include "ViewModels/PairedSampleEdit.h"
#include "ViewModels/PropertyErrorContext.h"

namespace Velmora::Cli
{

std::vector<PropertyAssignment> PropertyAssignment::Parse(const std::vector<std::string>& arguments)
{
    std::vector<PropertyAssignment> assignments;
    for (const std::string& argument : arguments)
    {
        // The first '=' splits the argument, so "Name=a=b" sets Name to "a=b" and "Name=" gives an
        // empty value, while "=5" is refused. One bad argument throws, so no partial list is
        // returned.
        const auto equals = argument.find('=');
        if (equals == std::string::npos || equals == 0)
        {
            throw CommandError::Usage(stdext::from_utf8("\"" + argument + "\" is not PROP=VALUE"));
        }
        assignments.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
    }
    return assignments;
}

void PropertyAssignment::ApplyToPair(const Core::ViewModels::PairedSampleEdit& pair,
                                     const std::vector<PropertyAssignment>& assignments,
                                     const Context& context)
{
    using Core::ViewModels::PairedSampleEdit;
    const auto& properties = RowProperties::OfSample();
    auto& named = pair.GetSample();
    // The named sample must be set first: the loop below reads its fields back, so the partner
    // follows what was actually stored, including a clamped value, and not the text typed.
    Apply(properties, assignments, named, context);
    std::vector<PropertyAssignment> followed;
    for (const auto& assignment : assignments)
    {
        // Properties outside the paired fields are skipped and so stay as they are on the partner.
        const auto field = PairedSampleEdit::FindPairedField(stdext::from_utf8(assignment.name));
        if (!field)
        {
            continue;
        }
        const std::int64_t value = pair.MapToPartner(*field, named.GetField(*field));
        const bool isFlag = *field == PairedSampleEdit::Field::OneShot;
        // The value goes back to text because Apply takes assignments as typed on the command
        // line, where a flag is written true or false and not 1 or 0.
        followed.emplace_back(assignment.name,
                              isFlag ? (value != 0 ? "true" : "false") : std::to_string(value));
    }
    auto& partner = pair.GetPartner();
    Apply(properties, followed, partner,
          {L"sample " + std::to_wstring(partner.GetNumber()), context.isClampAccepted, context.notes});
}

std::wstring PropertyAssignment::NameSubject(const Context& context) const
{
    return context.row + L" " + stdext::from_utf8(name) + L": ";
}

// Runs the setter and adds context to three kinds of exception; others pass through unchanged.
void PropertyAssignment::RunNamed(const Context& context, const std::function<void()>& set) const
{
    using Core::ViewModels::PropertyErrorContext;
    const std::wstring subject =
        PropertyErrorContext::Subject(context.row, stdext::from_utf8(name), stdext::from_utf8(value));
    try
    {
        set();
    }
    catch (const CommandError& e)
    {
        // Only the row is put in front here, and the exit status is kept, so a usage error remains
        // one.
        throw CommandError(e.GetExitStatus(), context.row + L" " + e.GetMessage());
    }
    catch (const PropertyErrorContext::PresentationComException& e)
    {
        throw PropertyErrorContext::For(subject, e);
    }
    catch (const PropertyErrorContext::PresentationException& e)
    {
        throw PropertyErrorContext::For(subject, e);
    }
}

// Only throws; ApplyOne has to restore the row before it calls this for a value stored
// differently.
void PropertyAssignment::Refuse(const Context& context, const std::string& reason) const
{
    // A reason that opens with a quotation mark already quotes its text, so the value is not
    // repeated before it.
    const bool isNameProblem = reason.starts_with('"');
    throw CommandError::Failure(
        NameSubject(context) +
        stdext::from_utf8((isNameProblem ? "" : value + " ") + reason +
                          " (nothing was changed; --clamp stores what the row takes)"));
}

// ApplyOne gets here only when clamping is accepted. A value of 200 stored as 127 reads "velmora:
// sample 1 PROP: stored 127 for 200".
void PropertyAssignment::ReportStored(const Context& context, const Output::Json& stored) const
{
    context.notes << "velmora: " << stdext::to_utf8(NameSubject(context)) << "stored "
                  << Output::ToText(stored) << " for " << value << '\n';
}

// Used for fields other than the assigned one that changed with it, whether or not clamping is
// accepted.
void PropertyAssignment::ReportMoved(const Context& context, const std::string& field,
                                     const Output::Json& before, const Output::Json& after) const
{
    context.notes << "velmora: " << stdext::to_utf8(context.row) << " " << field << " "
                  << Output::ToText(before) << " -> " << Output::ToText(after) << '\n';
}

void PropertyAssignment::RefuseReadOnly(const std::string& name)
{
    throw CommandError::Usage(stdext::from_utf8(name + " is read-only"));
}

void PropertyAssignment::RefuseUnknownField(const std::string& name)
{
    throw CommandError::Usage(stdext::from_utf8(name +
                                                " is a field of unknown meaning; --unknown-fields "
                                                "allows setting it (and turns the validation check off)"));
}

} // namespace Velmora::Cli
