#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QWidget>

#include "Binding/ErrorReporter.h"
#include "Binding/PropertyBinding.h"
#include "Orbilex/Core/tstring.h"

class QAbstractItemModel;
class QFormLayout;

namespace Velmora::Desktop
{

// The fields of one view model as a form of editors: spin boxes in the setters' ranges, check boxes for
// flags, line edits for names, a list for a choice among names, and labels for what cannot be set. Each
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

    template <class Row, class Get, class Set>
    void AddInteger(const QString& label, std::wstring_view property, int minimum, int maximum, Get get,
                    Set set, Access access = Access::Always)
    {
        AddIntegerEditor(label, property, minimum, maximum, false, Getter<Row, int>(get),
                         Setter<Row, int>(set), access);
    }

    // A key from 0 to 127, shown and typed as a note name ("C4") or a number.
    template <class Row, class Get, class Set>
    void AddKey(const QString& label, std::wstring_view property, Get get, Set set)
    {
        AddIntegerEditor(label, property, 0, 127, true, Getter<Row, int>(get), Setter<Row, int>(set),
                         Access::Always);
    }

    template <class Row, class Get, class Set>
    void AddUnsigned(const QString& label, std::wstring_view property, std::uint32_t maximum, Get get,
                     Set set, Access access = Access::Always)
    {
        AddUnsignedEditor(label, property, maximum, Getter<Row, std::uint32_t>(get),
                          Setter<Row, std::uint32_t>(set), access);
    }

    template <class Row, class Get, class Set>
    void AddReal(const QString& label, std::wstring_view property, double minimum, double maximum,
                 int decimals, Get get, Set set)
    {
        AddRealEditor(label, property, minimum, maximum, decimals, Getter<Row, double>(get),
                      Setter<Row, double>(set));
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
    };

    template <class Row, class Value, class Get> std::function<Value()> Getter(Get get)
    {
        return [this, get] { return static_cast<Value>(std::invoke(get, static_cast<Row&>(*source))); };
    }

    template <class Row, class Value, class Set> std::function<void(Value)> Setter(Set set)
    {
        return [this, set](Value value) { std::invoke(set, static_cast<Row&>(*source), value); };
    }

    template <class SpinBox, class Value>
    void AddSpinBoxEditor(const QString& label, std::wstring_view property, SpinBox* spinBox, Access access,
                          std::function<Value()> get, std::function<void(Value)> set);
    void AddIntegerEditor(const QString& label, std::wstring_view property, int minimum, int maximum,
                          bool isKey, std::function<int()> get, std::function<void(int)> set, Access access);
    void AddUnsignedEditor(const QString& label, std::wstring_view property, std::uint32_t maximum,
                           std::function<std::uint32_t()> get, std::function<void(std::uint32_t)> set,
                           Access access);
    void AddRealEditor(const QString& label, std::wstring_view property, double minimum, double maximum,
                       int decimals, std::function<double()> get, std::function<void(double)> set);
    void AddFlagEditor(const QString& label, std::wstring_view property, std::function<bool()> get,
                       std::function<void(bool)> set);
    void AddTextEditor(const QString& label, std::wstring_view property, int maximumLength,
                       std::function<stdext::tstring()> get, std::function<void(const stdext::tstring&)> set);
    void AddChoiceEditor(const QString& label, std::wstring_view property, QAbstractItemModel& choices,
                         int offset, std::function<int()> get, std::function<void(int)> set);
    void AddLabelEditor(const QString& label, std::vector<std::wstring> properties,
                        std::function<QString()> text);
    void AddField(const QString& label, Field field);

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
