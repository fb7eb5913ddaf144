#include "Binding/FieldForm.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include "ViewModels/PropertyErrorContext.h"
#include "Views/KeySpinBox.h"

namespace Velmora::Desktop
{
namespace
{

// What the user entered, as the editor shows it.
QString ShownText(QWidget* editor)
{
    if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(editor))
    {
        return spinBox->text();
    }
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
    return {};
}

} // namespace

FieldForm::FieldForm(const ErrorReporter& errorReporter, QWidget* parent)
    : QWidget(parent), errorReporter(errorReporter), layout(new QFormLayout(this))
{
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    setEnabled(false);
}

void FieldForm::SetSource(BindableBase* newSource, std::shared_ptr<void> newKeepAlive)
{
    if (binding)
    {
        // The old source may be announcing right now; its binding goes once that is over.
        binding->deleteLater();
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
    }
}

void FieldForm::AddSection(const QString& title)
{
    auto* heading = new QLabel(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()), this);
    layout->addRow(heading);
}

QWidget* FieldForm::GetEditor(std::wstring_view property) const
{
    const auto found =
        std::find_if(fields.begin(), fields.end(),
                     [property](const auto& field) { return field->properties.front() == property; });
    return found == fields.end() ? nullptr : (*found)->editor;
}

template <class SpinBox, class Value>
void FieldForm::AddSpinBoxEditor(const QString& label, std::wstring_view property, SpinBox* spinBox,
                                 Access access, std::function<Value()> get, std::function<void(Value)> set)
{
    // Spin boxes commit when the user presses Enter, leaves the field or steps with the arrows, not on every
    // keystroke: a half-typed number must not reach the setter.
    spinBox->setKeyboardTracking(false);
    spinBox->setAccelerated(true);
    Field field{{std::wstring(property)},
                spinBox,
                access,
                [spinBox, get] { spinBox->setValue(get()); },
                [spinBox] { spinBox->clear(); }};
    AddField(label, std::move(field));
    Field& added = *fields.back();
    connect(spinBox, &SpinBox::valueChanged, this,
            [this, &added, get, set](auto shown)
            {
                // An unsigned value travels in a double spin box, whole numbers only.
                const Value value = std::is_same_v<Value, std::uint32_t>
                                        ? static_cast<Value>(std::llround(shown))
                                        : static_cast<Value>(shown);
                if (value != get())
                {
                    Commit(added, [&] { set(value); });
                }
            });
}

void FieldForm::AddIntegerEditor(const QString& label, std::wstring_view property, int minimum, int maximum,
                                 bool isKey, std::function<int()> get, std::function<void(int)> set,
                                 Access access)
{
    QSpinBox* spinBox = isKey ? new KeySpinBox(this) : new QSpinBox(this);
    spinBox->setRange(minimum, maximum);
    AddSpinBoxEditor(label, property, spinBox, access, std::move(get), std::move(set));
}

void FieldForm::AddUnsignedEditor(const QString& label, std::wstring_view property, std::uint32_t maximum,
                                  std::function<std::uint32_t()> get, std::function<void(std::uint32_t)> set,
                                  Access access)
{
    // A double holds every 32-bit value exactly, which an int spin box cannot.
    auto* spinBox = new QDoubleSpinBox(this);
    spinBox->setDecimals(0);
    spinBox->setRange(0.0, maximum);
    AddSpinBoxEditor(label, property, spinBox, access, std::move(get), std::move(set));
}

void FieldForm::AddRealEditor(const QString& label, std::wstring_view property, double minimum,
                              double maximum, int decimals, std::function<double()> get,
                              std::function<void(double)> set)
{
    auto* spinBox = new QDoubleSpinBox(this);
    spinBox->setDecimals(decimals);
    spinBox->setRange(minimum, maximum);
    spinBox->setSingleStep(std::pow(10.0, 2 - decimals));
    AddSpinBoxEditor(label, property, spinBox, Access::Always, std::move(get), std::move(set));
}

void FieldForm::AddFlagEditor(const QString& label, std::wstring_view property, std::function<bool()> get,
                              std::function<void(bool)> set)
{
    auto* checkBox = new QCheckBox(this);
    Field field{{std::wstring(property)},
                checkBox,
                Access::Always,
                [checkBox, get] { checkBox->setChecked(get()); },
                [checkBox] { checkBox->setChecked(false); }};
    AddField(label, std::move(field));
    Field& added = *fields.back();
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
                [lineEdit] { lineEdit->clear(); }};
    AddField(label, std::move(field));
    Field& added = *fields.back();
    connect(lineEdit, &QLineEdit::editingFinished, this,
            [this, &added, lineEdit, get, set]
            {
                const stdext::tstring text = lineEdit->text().toStdWString();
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
    comboBox->setModel(&choices);
    Field field{{std::wstring(property)},
                comboBox,
                Access::Always,
                [comboBox, get, offset]
                {
                    const int entry = get() + offset;
                    comboBox->setCurrentIndex(entry < comboBox->count() ? entry : -1);
                },
                [comboBox] { comboBox->setCurrentIndex(-1); }};
    AddField(label, std::move(field));
    Field& added = *fields.back();
    connect(comboBox, &QComboBox::activated, this,
            [this, &added, get, set, offset](int entry)
            {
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
    Field field{std::move(properties), value, Access::Always, [value, text] { value->setText(text()); },
                [value] { value->clear(); }};
    AddField(label, std::move(field));
}

void FieldForm::AddField(const QString& label, Field field)
{
    layout->addRow(label, field.editor);
    // What a screen reader says for the editor, and the name it is found by from outside.
    field.editor->setAccessibleName(
        QString(label).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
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
    isCommitting = true;
    const std::exception_ptr error = NameSubject(ErrorReporter::Capture(set), field);
    RefreshField(field);
    isCommitting = false;
    errorReporter.Report(error);
}

std::exception_ptr FieldForm::NameSubject(std::exception_ptr error, const Field& field) const
{
    using Core::ViewModels::PropertyErrorContext;
    if (!error || !rowName)
    {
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
        return error;
    }
}

void FieldForm::RefreshField(Field& field)
{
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
                Field& bound = *field;
                binding->On({property}, this, [this, &bound] { RefreshField(bound); });
            }
        }
        RefreshField(*field);
    }
}

} // namespace Velmora::Desktop
