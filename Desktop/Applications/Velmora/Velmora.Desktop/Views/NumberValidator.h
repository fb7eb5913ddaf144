#pragma once

#include <optional>

#include <QString>
#include <QValidator>

namespace Velmora::Desktop
{

// What a number field takes: a whole number, a real, or a key as a note name ("C4", "f#3", "Eb2") or a
// number, within a range. No text is Invalid, so a line edit never drops a keystroke; a text that is not
// Acceptable is Intermediate, and DescribeProblem says why.
class NumberValidator final : public QValidator
{
    Q_OBJECT

public:
    enum class Kind
    {
        Integer,
        Real,
        Key,
    };

    // decimals: the places a real is shown with.
    NumberValidator(Kind kind, int decimals, QObject* parent = nullptr);

    Kind GetKind() const { return kind; }
    int GetDecimals() const { return decimals; }
    void SetRange(double minimum, double maximum);
    double GetMinimum() const { return minimum; }
    double GetMaximum() const { return maximum; }

    State validate(QString& text, int& position) const override;

    // The number the text names, in the range or not; none for a text that names no number of the kind.
    std::optional<double> Parse(const QString& text) const;
    // How the field shows a value: "C4 (60)" for a key.
    QString Format(double value) const;
    // "-128 to 127", "C-1 (0) to G9 (127)".
    QString DescribeRange() const;
    // Why the text is not accepted ("above the highest value, 127"), empty when it is.
    QString DescribeProblem(const QString& text) const;

private:
    static std::optional<double> ParseKey(const QString& text);

    Kind kind;
    int decimals;
    double minimum = 0.0;
    double maximum = 0.0;
};

} // namespace Velmora::Desktop
