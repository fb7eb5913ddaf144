/*
 * Lets a spin box show and read keys as note names. Validation and reading both go through Parse,
 * so a text is acceptable exactly when it yields a key.
 */
#include "Views/KeySpinBox.h"

#include "Tools/NoteName.h"

namespace Velmora::Desktop
{

using Core::Tools::NoteName;

KeySpinBox::KeySpinBox(QWidget* parent) : QSpinBox(parent)
{
    setRange(NoteName::LowestKey, NoteName::HighestKey);
}

QString KeySpinBox::textFromValue(int value) const
{
    return QStringLiteral("%1 (%2)").arg(QString::fromStdWString(NoteName::Format(value))).arg(value);
}

int KeySpinBox::valueFromText(const QString& text) const
{
    const int key = Parse(text);
    // Text that names no key leaves the current value in place.
    return key < 0 ? value() : key;
}

QValidator::State KeySpinBox::validate(QString& text, int&) const
{
    // Never Invalid, which would block the keystroke: "C" has to be allowed on the way to "C4".
    return Parse(text) >= 0 ? QValidator::Acceptable : QValidator::Intermediate;
}

int KeySpinBox::Parse(const QString& text)
{
    // The shown form "C4 (60)" reads back by its number.
    const QString trimmed = text.trimmed();
    const qsizetype open = trimmed.indexOf(QLatin1Char('('));
    const QString number =
        open >= 0 ? trimmed.mid(open + 1).chopped(trimmed.endsWith(QLatin1Char(')')) ? 1 : 0) : trimmed;
    // A number outside the key range is refused here and not tried as a note name.
    bool isNumber = false;
    const int key = number.trimmed().toInt(&isNumber);
    if (isNumber)
    {
        return key >= NoteName::LowestKey && key <= NoteName::HighestKey ? key : -1;
    }
    return NoteName::Parse(trimmed.toStdWString()).value_or(-1);
}

} // namespace Velmora::Desktop
