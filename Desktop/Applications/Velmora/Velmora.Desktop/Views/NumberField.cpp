/*
 * Edits one number as text and judges it against the value last given to ShowValue. Typing runs
 * Evaluate, which picks the state Shown, Refused or Adjusted and displays it through ShowState.
 * The Enter key, the arrow keys and loss of focus lead to Enter, which emits valueEntered for text
 * that passes. Emitting does not change shownValue, so the field counts as edited until ShowValue
 * is called with the stored value.
 */
#include "Views/NumberField.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

namespace Velmora::Desktop
{
namespace
{

const QColor RefusedBase(0xff, 0xd6, 0xd6);
const QColor RefusedText(0xa0, 0x00, 0x1c);
const QColor AdjustedBase(0xff, 0xef, 0xc2);
const QColor AdjustedText(0x7a, 0x4f, 0x00);

} // namespace

NumberField::NumberField(Kind kind, int decimals, const QString& name, QWidget* parent)
    : QLineEdit(parent), validator(new NumberValidator(kind, decimals, this)), hint(new QLabel),
      messageLabel(new QLabel), name(name)
{
    setValidator(validator);
    QPalette hintPalette = hint->palette();
    hintPalette.setColor(QPalette::WindowText, hintPalette.color(QPalette::PlaceholderText));
    hint->setPalette(hintPalette);
    messageLabel->setWordWrap(true);
    messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // textEdited fires for the user's typing but not for setText, so ShowValue does not trigger an
    // evaluation, and StepBy gets its own by way of Enter.
    connect(this, &QLineEdit::textEdited, this, [this] { Evaluate(); });
    ShowState(State::Shown, {});
}

void NumberField::SetRange(double minimum, double maximum, const QString& note)
{
    validator->SetRange(minimum, maximum);
    rangeNote = note;
    // The widest value of the range fits, with room for the frame and the cursor.
    constexpr int FramePixels = 16;
    setMinimumWidth(std::max(fontMetrics().horizontalAdvance(validator->Format(minimum)),
                             fontMetrics().horizontalAdvance(validator->Format(maximum))) +
                    FramePixels);
    setToolTip(tr("%1: %2").arg(name, DescribeRange()));
    if (state == State::Shown)
    {
        ShowState(State::Shown, {});
    }
    else
    {
        // Text already refused or marked as adjusted may be judged differently under the new
        // range.
        Evaluate();
    }
}

void NumberField::ShowValue(double value)
{
    shownValue = value;
    setText(validator->Format(value));
    ShowState(State::Shown, {});
}

void NumberField::ShowNothing()
{
    // Without a shown value there is nothing to compare with: typed text is neither judged nor
    // stored, and stepping does nothing.
    shownValue.reset();
    clear();
    ShowState(State::Shown, {});
}

bool NumberField::event(QEvent* event)
{
    // Escape puts an edit back before a window's shortcut on the key (Stop) takes it.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && HoldsEdit())
    {
        // Accepting the override makes Qt deliver Escape as an ordinary key press, which
        // keyPressEvent then uses to restore the value.
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

bool NumberField::HoldsEdit() const
{
    // Compares text, not numbers, so the same value written in another form counts as an edit.
    return shownValue && text() != validator->Format(*shownValue);
}

// When Enter fails, the event is accepted and stops here, so a dialog does not close over a
// refused value. Escape is used up only while there is an edit to undo; otherwise it goes to the
// base class.
void NumberField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // An entered value lets the key on to the dialog's default button, as a spin box does.
        event->setAccepted(!Enter(true));
        return;
    case Qt::Key_Escape:
        if (HoldsEdit())
        {
            ShowValue(*shownValue);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Up:
        StepBy(1);
        event->accept();
        return;
    case Qt::Key_Down:
        StepBy(-1);
        event->accept();
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void NumberField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (HoldsEdit())
    {
        // Leaving the field stores a plain edit, but one that would be adjusted stays in the field
        // with its message until the Enter key confirms it.
        Enter(false);
    }
}

void NumberField::Evaluate()
{
    const QString typed = text();
    if (!shownValue || typed == validator->Format(*shownValue))
    {
        ShowState(State::Shown, {});
        return;
    }
    // Comes before Parse is dereferenced: the code relies on Parse giving a value whenever no
    // problem is described.
    const QString refusal = validator->DescribeProblem(typed);
    if (!refusal.isEmpty())
    {
        ShowState(State::Refused,
                  tr("%1: %2. %3 takes %4.").arg(typed.trimmed(), refusal, name, DescribeRange()));
        return;
    }
    const double value = *validator->Parse(typed);
    if (const std::optional<Adjustment> adjustment = preview ? preview(value) : std::nullopt)
    {
        // A value stored as typed can still move other fields along, which the reason tells.
        const QString outcome =
            adjustment->stored == value
                ? tr("%1: %2").arg(typed.trimmed(), adjustment->reason)
                : tr("%1 would be stored as %2: %3")
                      .arg(typed.trimmed(), validator->Format(adjustment->stored), adjustment->reason);
        ShowState(
            State::Adjusted,
            tr("%1. Enter stores it; Escape puts back %2.").arg(outcome, validator->Format(*shownValue)));
        return;
    }
    ShowState(State::Shown, {});
}

bool NumberField::Enter(bool isByEnterKey)
{
    // Judged again because the text may have been set by StepBy, which leaves the state out of
    // date.
    Evaluate();
    if (!shownValue || state == State::Refused || (state == State::Adjusted && !isByEnterKey))
    {
        return false;
    }
    const QString typed = text();
    if (typed == validator->Format(*shownValue))
    {
        // Unchanged text counts as entered without a signal, so the Enter key still reaches the
        // dialog.
        return true;
    }
    Q_EMIT valueEntered(*validator->Parse(typed));
    return true;
}

void NumberField::StepBy(int steps)
{
    if (!shownValue || isReadOnly())
    {
        return;
    }
    const std::optional<double> typed = validator->Parse(text());
    // Steps from the typed number if it is usable, otherwise from the shown one, so a refused text
    // is replaced by a neighbour of the last good value.
    const double from = typed && state != State::Refused ? *typed : *shownValue;
    const double to = std::clamp(from + steps * GetStep(), validator->GetMinimum(), validator->GetMaximum());
    // The text must be set first, since Enter reads the number back from it.
    setText(validator->Format(to));
    Enter(false);
}

double NumberField::GetStep() const
{
    // A step is 100 units of the last decimal place: three decimals give 0.1, two give 1. Kinds
    // other than Real step by 1.
    return validator->GetKind() == Kind::Real ? std::pow(10.0, 2 - validator->GetDecimals()) : 1.0;
}

QString NumberField::DescribeRange() const
{
    const QString range = validator->DescribeRange();
    return rangeNote.isEmpty() ? range : tr("%1 %2").arg(range, rangeNote);
}

void NumberField::ShowState(State newState, const QString& message)
{
    state = newState;
    problem = message;
    QPalette fieldPalette = QLineEdit::palette();
    QPalette messagePalette = messageLabel->palette();
    // A default palette carries the application's colours, which restores the normal look after a
    // coloured state.
    const QPalette standard;
    fieldPalette.setColor(QPalette::Base, newState == State::Refused    ? RefusedBase
                                          : newState == State::Adjusted ? AdjustedBase
                                                                        : standard.color(QPalette::Base));
    // The coloured backgrounds are pale, so their text is black even where the application's own
    // text colour is light.
    fieldPalette.setColor(QPalette::Text,
                          newState == State::Shown ? standard.color(QPalette::Text) : QColor(Qt::black));
    messagePalette.setColor(QPalette::WindowText, newState == State::Refused ? RefusedText : AdjustedText);
    setPalette(fieldPalette);
    messageLabel->setPalette(messagePalette);
    messageLabel->setText(message);
    messageLabel->setVisible(!message.isEmpty());
    hint->setText(validator->DescribeRange());
    // A screen reader says the range, or what is wrong with the text.
    setAccessibleDescription(message.isEmpty() ? toolTip() : message);
}

} // namespace Velmora::Desktop
