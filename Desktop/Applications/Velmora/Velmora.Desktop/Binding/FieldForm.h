#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QWidget>

#include "Binding/ErrorReporter.h"
#include "Binding/PropertyBinding.h"
#include "Orbilex/Core/tstring.h"
#include "Views/NumberField.h"

class QAbstractItemModel;
class QFormLayout;

namespace Velmora::Desktop
{

// The fields of one view model as a form of editors: number fields that give their range and refuse what
// lies outside it (NumberField), check boxes for flags, line edits for names, a list for a choice among
// names, and labels for what cannot be set. Each
// editor shows its property and follows its announcements; a value the user enters goes to the setter
// (only when it differs from the property), and the editor then shows the property again, so a refused
// value is put back and a value the view model adjusted shows as stored. A refusal is reported after the
// field is put back.
//
// Fields are declared once, before the first SetSource, with the row type's getters and setters; SetSource
// then shows any object of that type, or none (every editor empty and disabled).
//
// Thread: the user-interface thread only. Lifecycle: the form keeps its source alive through keepAlive
// while it shows it.
class FieldForm final : public QWidget
{
    Q_OBJECT

public:
    using BindableBase = Tarvenel::ComponentModel::BindableBase;

    // Fields named Unknown... are editable only while the unknown fields are (SetUnknownFieldsEditable).
    enum class Access
    {
        Always,
        WhenUnknownFieldsEditable,
    };

    explicit FieldForm(const ErrorReporter& errorReporter, QWidget* parent = nullptr);

    void SetSource(BindableBase* source, std::shared_ptr<void> keepAlive = {});
    BindableBase* GetSource() const { return source; }
    void SetUnknownFieldsEditable(bool editable);

    void AddSection(const QString& title);
    // Names the row shown ("sample 2"), so that the message of a refused value names the row, the property
    // and the value before the library's description; without it the message is the description alone.
    void SetRowName(std::function<stdext::tstring()> value) { rowName = std::move(value); }

    // What a number field takes; note, when given, says why ("while the validation check is on").
    struct NumberRange
    {
        double minimum;
        double maximum;
        QString note;
    };
    // Read when the field is made and again when the unknown fields' setting changes, which turns the
    // records' validation check off or on.
    using RangeSource = std::function<NumberRange()>;
    // What the row would store for a value it does not store as it is, before it is set (NumberField).
    template <class Row>
    using Preview = std::function<std::optional<NumberField::Adjustment>(const Row&, double value)>;

    // A whole number, up to the 32 bits of an address or an unknown field.
    template <class Row, class Get, class Set>
    void AddInteger(const QString& label, std::wstring_view property, RangeSource range, Get get, Set set,
                    Access access = Access::Always, Preview<Row> preview = {})
    {
        AddNumberEditor(label, property, NumberField::Kind::Integer, 0, std::move(range),
                        Getter<Row, double>(get), Setter<Row, std::int64_t>(set), access,
                        Previewer(std::move(preview)));
    }

    // A key from 0 to 127, shown as a note name with its number ("C4 (60)") and typed as either.
    template <class Row, class Get, class Set>
    void AddKey(const QString& label, std::wstring_view property, Get get, Set set, Preview<Row> preview = {})
    {
        AddNumberEditor(
            label, property, NumberField::Kind::Key, 0,
            [] {
                return NumberRange{0, 127, {}};
            },
            Getter<Row, double>(get), Setter<Row, std::int64_t>(set), Access::Always,
            Previewer(std::move(preview)));
    }

    // An emphasis-filter coefficient, typed as its real value; one that the record's 14 fraction bits
    // round to another value shown says so before it is set.
    template <class Row, class Get, class Set>
    void AddCoefficient(const QString& label, std::wstring_view property, Get get, Set set)
    {
        AddNumberEditor(label, property, NumberField::Kind::Real, CoefficientDecimals, CoefficientRange,
                        Getter<Row, double>(get), Setter<Row, double>(set), Access::Always,
                        &FieldForm::PreviewCoefficient);
    }

    template <class Row, class Get, class Set>
    void AddFlag(const QString& label, std::wstring_view property, Get get, Set set)
    {
        AddFlagEditor(label, property, Getter<Row, bool>(get), Setter<Row, bool>(set));
    }

    template <class Row, class Get, class Set>
    void AddText(const QString& label, std::wstring_view property, int maximumLength, Get get, Set set)
    {
        AddTextEditor(label, property, maximumLength, Getter<Row, stdext::tstring>(get),
                      Setter<Row, const stdext::tstring&>(set));
    }

    // A choice among the rows of choices (a list model of names): entry k stands for value k - offset.
    template <class Row, class Get, class Set>
    void AddChoice(const QString& label, std::wstring_view property, QAbstractItemModel& choices, int offset,
                   Get get, Set set)
    {
        AddChoiceEditor(label, property, choices, offset, Getter<Row, int>(get), Setter<Row, int>(set));
    }

    // Text that follows the named properties.
    template <class Row>
    void AddLabel(const QString& label, std::vector<std::wstring> properties,
                  std::function<QString(Row&)> text)
    {
        AddLabelEditor(label, std::move(properties),
                       [this, text = std::move(text)] { return text(static_cast<Row&>(*source)); });
    }

    // The editor of a property, for tests and for the window's focus handling; null when there is none.
    QWidget* GetEditor(std::wstring_view property) const;

private:
    struct Field
    {
        std::vector<std::wstring> properties;
        QWidget* editor;
        Access access;
        std::function<void()> refresh;
        std::function<void()> clear;
        // Reads a number field's range again; empty for other fields.
        std::function<void()> updateRange;
    };

    template <class Row, class Value, class Get> std::function<Value()> Getter(Get get)
    {
        return [this, get] { return static_cast<Value>(std::invoke(get, static_cast<Row&>(*source))); };
    }

    template <class Row, class Value, class Set> std::function<void(Value)> Setter(Set set)
    {
        return [this, set](Value value) { std::invoke(set, static_cast<Row&>(*source), value); };
    }

    static constexpr int CoefficientDecimals = 6;
    static NumberRange CoefficientRange();
    static std::optional<NumberField::Adjustment> PreviewCoefficient(double value);

    template <class Row> NumberField::Preview Previewer(Preview<Row> preview)
    {
        if (!preview)
        {
            return {};
        }
        return [this, preview = std::move(preview)](double value)
        {
            return source ? preview(static_cast<const Row&>(*source), value)
                          : std::optional<NumberField::Adjustment>();
        };
    }

    template <class Value>
    void AddNumberEditor(const QString& label, std::wstring_view property, NumberField::Kind kind,
                         int decimals, RangeSource range, std::function<double()> get,
                         std::function<void(Value)> set, Access access, NumberField::Preview preview);
    void AddFlagEditor(const QString& label, std::wstring_view property, std::function<bool()> get,
                       std::function<void(bool)> set);
    void AddTextEditor(const QString& label, std::wstring_view property, int maximumLength,
                       std::function<stdext::tstring()> get, std::function<void(const stdext::tstring&)> set);
    void AddChoiceEditor(const QString& label, std::wstring_view property, QAbstractItemModel& choices,
                         int offset, std::function<int()> get, std::function<void(int)> set);
    void AddLabelEditor(const QString& label, std::vector<std::wstring> properties,
                        std::function<QString()> text);
    // shown is what the form lays out, the editor itself when null.
    void AddField(const QString& label, Field field, QWidget* shown = nullptr);

    // Sends a value the user entered, then puts the field right and reports a refusal.
    void Commit(Field& field, const std::function<void()>& set);
    // The error with the row, the property and the value the editor shows put before its message.
    std::exception_ptr NameSubject(std::exception_ptr error, const Field& field) const;
    void RefreshField(Field& field);
    void UpdateEnabled(Field& field) const;
    void Rebind();

    const ErrorReporter& errorReporter;
    QFormLayout* layout;
    std::vector<std::unique_ptr<Field>> fields;
    BindableBase* source = nullptr;
    std::shared_ptr<void> keepAlive;
    PropertyBinding* binding = nullptr;
    std::function<stdext::tstring()> rowName;
    bool areUnknownFieldsEditable = false;
    bool isCommitting = false;
};

} // namespace Velmora::Desktop
