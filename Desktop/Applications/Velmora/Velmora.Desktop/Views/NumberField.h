#pragma once

#include <functional>
#include <optional>

#include <QLineEdit>
#include <QString>

#include "Views/NumberValidator.h"

class QLabel;

namespace Velmora::Desktop
{

// A line edit for a number that says what it takes. Its hint (a label for the form to place beside it)
// gives the range and its tooltip the range with its note, and its message (a label to place below it, shown
// only while there is something to say) what becomes of the text typed; every keystroke stays. A text that is
// no number of the kind, or lies outside the range, shows in the error colour with the range and the reason,
// and is not entered; a value that the row would store otherwise (the preview says so) shows in the warning
// colour with what would be stored and why as it is typed, and only Enter stores it. Enter, or leaving the
// field, enters a value the row takes as it is; Escape puts back the value shown. Up and Down step by one
// unit and enter at once.
//
// Thread: the user-interface thread only.
class NumberField final : public QLineEdit
{
    Q_OBJECT

public:
    using Kind = NumberValidator::Kind;

    // What the row would make of a value: what it stores, and why that is not the value or what else the
    // value changes.
    struct Adjustment
    {
        double stored;
        QString reason;
    };
    // None when the row stores the value as it is and nothing else changes.
    using Preview = std::function<std::optional<Adjustment>(double value)>;

    enum class State
    {
        // The value shown, or an accepted edit of it.
        Shown,
        Refused,
        Adjusted,
    };

    // name: the field as the messages name it ("Level").
    NumberField(Kind kind, int decimals, const QString& name, QWidget* parent = nullptr);

    // note, when given, says why the range is what it is ("while the validation check is on").
    void SetRange(double minimum, double maximum, const QString& note = {});
    void SetPreview(Preview value) { preview = std::move(value); }
    // Shows a value as stored, leaving any edit.
    void ShowValue(double value);
    void ShowNothing();

    QLabel& GetHint() const { return *hint; }
    QLabel& GetMessage() const { return *messageLabel; }
    State GetState() const { return state; }
    // What the message says of the text typed; empty while the field holds the value shown.
    QString GetProblem() const { return problem; }
    const NumberValidator& GetValidator() const { return *validator; }

Q_SIGNALS:
    // The user entered a value: one the row takes as it is, or, by Enter, one it adjusts.
    void valueEntered(double value);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Looks at the text typed and shows what becomes of it.
    void Evaluate();
    bool HoldsEdit() const;
    // Enters the text typed unless it is refused, or adjusted and not entered by Enter; false when not.
    bool Enter(bool isByEnterKey);
    void StepBy(int steps);
    void ShowState(State newState, const QString& message);
    QString DescribeRange() const;
    double GetStep() const;

    NumberValidator* validator;
    QLabel* hint;
    QLabel* messageLabel;
    QString name;
    QString rangeNote;
    Preview preview;
    std::optional<double> shownValue;
    State state = State::Shown;
    QString problem;
};

} // namespace Velmora::Desktop
