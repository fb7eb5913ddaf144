/*
 * Builds a form whose rows pair an editor with callbacks that read and write an exchangeable
 * source. An input editor's signal leads to Commit, which runs the setter, shows the value read
 * back and reports an error. In the other direction, Rebind ties property notifications to
 * RefreshField, which fills the editor with its signals blocked. Only Rebind subscribes a field to
 * its properties, so a field added after SetSource follows them from the next SetSource on.
 */
#include "Binding/FieldForm.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "ViewModels/FilterCoefficientScale.h"
#include "ViewModels/PropertyErrorContext.h"

namespace Velmora::Desktop
{
namespace
{

// What a screen reader says for an editor, and the name it is found by from outside: the label without
// its mnemonic and colon.
QString AccessibleName(const QString& label)
{
    // For example, "&Gain:" becomes "Gain".
    return QString(label).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed();
}

// What the user entered, as the editor shows it.
QString ShownText(QWidget* editor)
{
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor))
    {
        return lineEdit->text();
    }
    if (auto* comboBox = qobject_cast<QComboBox*>(editor))
    {
        return comboBox->currentText();
    }
    if (auto* checkBox = qobject_cast<QCheckBox*>(editor))
    {
        return checkBox->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    }
    // An editor of another kind yields an empty text.
    return {};
}

} // namespace

FieldForm::FieldForm(const ErrorReporter& errorReporter, QWidget* parent)
    : QWidget(parent), errorReporter(errorReporter), layout(new QFormLayout(this))
{
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The form stays disabled until SetSource brings a source that is not null.
    setEnabled(false);
}

void FieldForm::SetSource(BindableBase* newSource, std::shared_ptr<void> newKeepAlive)
{
    if (binding)
    {
        // The old source may be announcing right now; its binding goes once that is over.
        binding->deleteLater();
        // Cleared at once, so that with a null source Rebind adds no handlers to the outgoing
        // binding.
        binding = nullptr;
    }
    source = newSource;
    keepAlive = std::move(newKeepAlive);
    if (source)
    {
        binding = new PropertyBinding(*source, keepAlive, this);
    }
    Rebind();
}

void FieldForm::SetUnknownFieldsEditable(bool editable)
{
    areUnknownFieldsEditable = editable;
    for (const auto& field : fields)
    {
        UpdateEnabled(*field);
        if (field->updateRange)
        {
            // The range source is asked again here because its answer may depend on the flag just
            // set; the first call is in AddNumberEditor.
            field->updateRange();
        }
    }
}

void FieldForm::AddSection(const QString& title)
{
    // The label shows rich text, so a "<" or "&" in the title has to be escaped or it would be
    // read as markup.
    auto* heading = new QLabel(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()), this);
    layout->addRow(heading);
}

QWidget* FieldForm::GetEditor(std::wstring_view property) const
{
    // A field is known by its first property alone, so its property list must not be empty. If two
    // fields share that property, the one added first is found.
    const auto found =
        std::find_if(fields.begin(), fields.end(),
                     [property](const auto& field) { return field->properties.front() == property; });
    return found == fields.end() ? nullptr : (*found)->editor;
}

template <class Value>
void FieldForm::AddNumberEditor(const QString& label, std::wstring_view property, NumberField::Kind kind,
                                int decimals, RangeSource range, std::function<double()> get,
                                std::function<void(Value)> set, Access access, NumberField::Preview preview)
{
    auto* editor = new NumberField(kind, decimals, AccessibleName(label), this);
    editor->SetPreview(std::move(preview));
    Field field{{std::wstring(property)},
                editor,
                access,
                [editor, get] { editor->ShowValue(get()); },
                [editor] { editor->ShowNothing(); },
                [editor, range]
                {
                    const NumberRange shown = range();
                    editor->SetRange(shown.minimum, shown.maximum, shown.note);
                }};
    // The range is in place before AddField shows the first value.
    field.updateRange();
    // The range beside the field; what becomes of the text typed in a row of its own below, across the form.
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(editor, 1);
    rowLayout->addWidget(&editor->GetHint());
    AddField(label, std::move(field), row);
    layout->addRow(&editor->GetMessage());
    // The lambda below may hold this reference because the vector stores pointers: when it grows,
    // the Field itself stays where it is.
    Field& added = *fields.back();
    connect(editor, &NumberField::valueEntered, this,
            [this, &added, get, set](double entered)
            {
                // A whole number travels as a double, which holds every 32-bit value exactly.
                const Value value = std::is_integral_v<Value> ? static_cast<Value>(std::llround(entered))
                                                              : static_cast<Value>(entered);
                // The comparison uses the converted value: for a whole-number field 4.6 is rounded
                // to 5, and if get() already returns 5 the setter is not called.
                if (static_cast<double>(value) != get())
                {
                    Commit(added, [&] { set(value); });
                }
            });
}

FieldForm::NumberRange FieldForm::CoefficientRange()
{
    return {Core::ViewModels::LowestFilterCoefficient, Core::ViewModels::HighestFilterCoefficient, {}};
}

std::optional<NumberField::Adjustment> FieldForm::PreviewCoefficient(double value)
{
    // Converting to the stored form and back gives the value that the record can really hold.
    const double stored =
        Core::ViewModels::ToFilterCoefficient(Core::ViewModels::ToStoredFilterCoefficient(value));
    // Within half the last place shown, the field shows what is stored.
    if (std::abs(stored - value) < 0.5 * std::pow(10.0, -CoefficientDecimals))
    {
        // Around 0.3 the step 4915/16384 lies about 0.0000122 away. With four decimals the limit
        // is 0.00005 and nothing is announced; with six it is 0.0000005 and the adjustment is.
        return std::nullopt;
    }
    return NumberField::Adjustment{stored, tr("the record keeps a coefficient in steps of 1/16384")};
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here. A further Value type needs its own instantiation.
template void FieldForm::AddNumberEditor<std::int64_t>(const QString&, std::wstring_view, NumberField::Kind,
                                                       int, RangeSource, std::function<double()>,
                                                       std::function<void(std::int64_t)>, Access,
                                                       NumberField::Preview);
template void FieldForm::AddNumberEditor<double>(const QString&, std::wstring_view, NumberField::Kind, int,
                                                 RangeSource, std::function<double()>,
                                                 std::function<void(double)>, Access, NumberField::Preview);

void FieldForm::AddFlagEditor(const QString& label, std::wstring_view property, std::function<bool()> get,
                              std::function<void(bool)> set)
{
    auto* checkBox = new QCheckBox(this);
    Field field{{std::wstring(property)},
                checkBox,
                Access::Always,
                [checkBox, get] { checkBox->setChecked(get()); },
                [checkBox] { checkBox->setChecked(false); },
                {}};
    AddField(label, std::move(field));
    Field& added = *fields.back();
    // No comparison with get() is needed, because toggled is emitted only when the state changes
    // and refreshes are blocked.
    connect(checkBox, &QCheckBox::toggled, this,
            [this, &added, set](bool checked) { Commit(added, [&] { set(checked); }); });
}

void FieldForm::AddTextEditor(const QString& label, std::wstring_view property, int maximumLength,
                              std::function<stdext::tstring()> get,
                              std::function<void(const stdext::tstring&)> set)
{
    auto* lineEdit = new QLineEdit(this);
    lineEdit->setMaxLength(maximumLength);
    Field field{{std::wstring(property)},
                lineEdit,
                Access::Always,
                [lineEdit, get] { lineEdit->setText(QString::fromStdWString(get())); },
                [lineEdit] { lineEdit->clear(); },
                {}};
    AddField(label, std::move(field));
    Field& added = *fields.back();
    connect(lineEdit, &QLineEdit::editingFinished, this,
            [this, &added, lineEdit, get, set]
            {
                const stdext::tstring text = lineEdit->text().toStdWString();
                // The signal can arrive with the text unchanged, for instance on Return, or when
                // disabling the form takes the focus away. So source is tested before get() is
                // called, and equal text is not written.
                if (source && text != get())
                {
                    Commit(added, [&] { set(text); });
                }
            });
}

void FieldForm::AddChoiceEditor(const QString& label, std::wstring_view property, QAbstractItemModel& choices,
                                int offset, std::function<int()> get, std::function<void(int)> set)
{
    auto* comboBox = new QComboBox(this);
    // setModel may select an entry by itself; the refresh in AddField replaces it with the
    // source's value or with no selection.
    comboBox->setModel(&choices);
    Field field{{std::wstring(property)},
                comboBox,
                Access::Always,
                [comboBox, get, offset]
                {
                    // offset is the distance from value to list entry: with offset 1, value -1 is
                    // entry 0. In a list of three entries value 2 gives entry 3, which is past the
                    // end, so nothing is selected.
                    const int entry = get() + offset;
                    comboBox->setCurrentIndex(entry < comboBox->count() ? entry : -1);
                },
                [comboBox] { comboBox->setCurrentIndex(-1); },
                {}};
    AddField(label, std::move(field));
    Field& added = *fields.back();
    connect(comboBox, &QComboBox::activated, this,
            [this, &added, get, set, offset](int entry)
            {
                // activated comes only from the user, but also when the current entry is picked
                // again; that case writes nothing.
                if (entry - offset != get())
                {
                    Commit(added, [&] { set(entry - offset); });
                }
            });
    // A list that changes (a sample added or renamed) may move the entry shown.
    connect(&choices, &QAbstractItemModel::rowsInserted, this, [this, &added] { RefreshField(added); });
    connect(&choices, &QAbstractItemModel::rowsRemoved, this, [this, &added] { RefreshField(added); });
    connect(&choices, &QAbstractItemModel::rowsMoved, this, [this, &added] { RefreshField(added); });
    connect(&choices, &QAbstractItemModel::modelReset, this, [this, &added] { RefreshField(added); });
}

void FieldForm::AddLabelEditor(const QString& label, std::vector<std::wstring> properties,
                               std::function<QString()> text)
{
    auto* value = new QLabel(this);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The text may be composed from several properties; a change of any of them refreshes the
    // label, while the first one identifies it to GetEditor.
    Field field{std::move(properties),       value, Access::Always, [value, text] { value->setText(text()); },
                [value] { value->clear(); }, {}};
    AddField(label, std::move(field));
}

void FieldForm::AddField(const QString& label, Field field, QWidget* shown)
{
    layout->addRow(label, shown ? shown : field.editor);
    // The layout knows the row by the widget it was given, so the lookup uses that one. The buddy
    // is the editor itself, so that the label's mnemonic leads to it and not to the surrounding
    // row widget.
    if (auto* labelWidget = qobject_cast<QLabel*>(layout->labelForField(shown ? shown : field.editor)))
    {
        labelWidget->setBuddy(field.editor);
    }
    field.editor->setAccessibleName(AccessibleName(label));
    // The parameter is moved from here, so the calls below work on the stored Field.
    fields.push_back(std::make_unique<Field>(std::move(field)));
    RefreshField(*fields.back());
    UpdateEnabled(*fields.back());
}

void FieldForm::Commit(Field& field, const std::function<void()>& set)
{
    if (isCommitting || !source)
    {
        return;
    }
    // While the setter runs, a signal from any editor that leads back to Commit is ignored.
    isCommitting = true;
    // NameSubject reads the rejected text from the editor, so it has to run before RefreshField
    // overwrites that text with the source's value.
    const std::exception_ptr error = NameSubject(ErrorReporter::Capture(set), field);
    RefreshField(field);
    isCommitting = false;
    // Reported last: the message box runs its own event loop, and by then the editor shows the
    // source's value and commits are accepted again.
    errorReporter.Report(error);
}

std::exception_ptr FieldForm::NameSubject(std::exception_ptr error, const Field& field) const
{
    using Core::ViewModels::PropertyErrorContext;
    if (!error || !rowName)
    {
        // Without a rowName callback the error goes on without a subject.
        return error;
    }
    const stdext::tstring subject = PropertyErrorContext::Subject(rowName(), field.properties.front(),
                                                                  ShownText(field.editor).toStdWString());
    try
    {
        std::rethrow_exception(error);
    }
    catch (const PropertyErrorContext::PresentationComException& e)
    {
        return std::make_exception_ptr(PropertyErrorContext::For(subject, e));
    }
    catch (const PropertyErrorContext::PresentationException& e)
    {
        return std::make_exception_ptr(PropertyErrorContext::For(subject, e));
    }
    catch (...)
    {
        // An error of another type keeps its original pointer, so Describe still sees that type.
        return error;
    }
}

void FieldForm::RefreshField(Field& field)
{
    // Without the blocker, setChecked would emit toggled, and Commit would write the value just
    // read back to the source.
    const QSignalBlocker blocker(field.editor);
    if (source)
    {
        field.refresh();
    }
    else
    {
        field.clear();
    }
}

void FieldForm::UpdateEnabled(Field& field) const
{
    // Sets the editor's own state only. While the whole form is disabled the editor stays
    // unusable, and this state takes effect once a source enables the form.
    field.editor->setEnabled(field.access == Access::Always || areUnknownFieldsEditable);
}

void FieldForm::Rebind()
{
    setEnabled(source != nullptr);
    for (const auto& field : fields)
    {
        if (binding)
        {
            for (const std::wstring& property : field->properties)
            {
                // Capturing field by reference would tie the handler to the vector's slot, which
                // moves when the vector grows; bound refers to the Field itself.
                Field& bound = *field;
                binding->On({property}, this, [this, &bound] { RefreshField(bound); });
            }
        }
        // Runs without a binding as well, which empties the editors when the source is null.
        RefreshField(*field);
    }
}

} // namespace Velmora::Desktop
