/*
 * Turns typed text into a number and back for three kinds of field, and puts into words why a text
 * is refused. The checks form one chain: validate asks DescribeProblem, which calls Parse, which
 * hands keys on to ParseKey. Both bounds start at zero, so until SetRange has run only 0 is
 * accepted.
 */
#include "Views/NumberValidator.h"

#include <cmath>

#include <QLocale>

#include "Tools/NoteName.h"

namespace Velmora::Desktop
{

using Core::Tools::NoteName;

NumberValidator::NumberValidator(Kind kind, int decimals, QObject* parent)
    : QValidator(parent), kind(kind), decimals(decimals)
{
}

void NumberValidator::SetRange(double newMinimum, double newMaximum)
{
    minimum = newMinimum;
    maximum = newMaximum;
    Q_EMIT changed();
}

QValidator::State NumberValidator::validate(QString& text, int&) const
{
    return DescribeProblem(text).isEmpty() ? Acceptable : Intermediate;
}

std::optional<double> NumberValidator::Parse(const QString& text) const
{
    const QString trimmed = text.trimmed();
    if (kind == Kind::Key)
    {
        return ParseKey(trimmed);
    }
    // The C locale's digits and point, as the field shows them, whatever the desktop's locale.
    bool isNumber = false;
    const double value = QLocale::c().toDouble(trimmed, &isNumber);
    if (!isNumber || !std::isfinite(value) || trimmed.contains(QLatin1Char('e'), Qt::CaseInsensitive))
    {
        return std::nullopt;
    }
    return value;
}

std::optional<double> NumberValidator::ParseKey(const QString& text)
{
    // The shown form "C4 (60)" reads back by its number.
    const qsizetype open = text.indexOf(QLatin1Char('('));
    // From "C4 (60)" this cuts "60)" and then drops the bracket. The closing bracket may be
    // missing while the user still types, so "C4 (60" gives 60 too.
    const QString number =
        open >= 0 ? text.mid(open + 1).chopped(text.endsWith(QLatin1Char(')')) ? 1 : 0).trimmed() : text;
    bool isNumber = false;
    const int key = number.toInt(&isNumber);
    if (isNumber)
    {
        return key;
    }
    // Only a text without a usable number gets here, and it is read whole, brackets included.
    const std::optional<int> named = NoteName::Parse(text.toStdWString());
    return named ? std::optional<double>(*named) : std::nullopt;
}

QString NumberValidator::Format(double value) const
{
    switch (kind)
    {
    case Kind::Key:
    {
        const auto key = static_cast<int>(value);
        return QStringLiteral("%1 (%2)").arg(QString::fromStdWString(NoteName::Format(key))).arg(key);
    }
    case Kind::Real:
        return QLocale::c().toString(value, 'f', decimals);
    case Kind::Integer:
        break;
    }
    return QLocale::c().toString(static_cast<qlonglong>(std::llround(value)));
}

QString NumberValidator::DescribeRange() const
{
    // A real's bounds without the zeros the field pads them with: "-2 to 1.999939".
    const auto bound = [this](double value)
    { return kind == Kind::Real ? QLocale::c().toString(value, 'g', decimals + 1) : Format(value); };
    if (minimum == maximum)
    {
        return tr("only %1").arg(bound(minimum));
    }
    return tr("%1 to %2").arg(bound(minimum), bound(maximum));
}

QString NumberValidator::DescribeProblem(const QString& text) const
{
    if (text.trimmed().isEmpty())
    {
        return tr("empty");
    }
    const std::optional<double> value = Parse(text);
    if (!value)
    {
        return kind == Kind::Key ? tr("not a key (a note name such as C4, or a number)") : tr("not a number");
    }
    // Parse reads an integer field as a real, so "1.5" arrives here as 1.5 and differs from its
    // floor, 1. "2.0" passes.
    if (kind != Kind::Real && *value != std::floor(*value))
    {
        return tr("not a whole number");
    }
    // A value equal to either bound is accepted.
    if (*value < minimum)
    {
        return tr("below the lowest value, %1").arg(Format(minimum));
    }
    if (*value > maximum)
    {
        return tr("above the highest value, %1").arg(Format(maximum));
    }
    return {};
}

} // namespace Velmora::Desktop
