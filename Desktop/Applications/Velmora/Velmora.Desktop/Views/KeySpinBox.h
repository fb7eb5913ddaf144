#pragma once

#include <QSpinBox>

namespace Velmora::Desktop
{

// A spin box for a key from 0 to 127 that shows the note name with the number, "C4 (60)", and takes
// either a note name ("C4", "f#3", "Eb2") or a number.
class KeySpinBox final : public QSpinBox
{
    Q_OBJECT

public:
    explicit KeySpinBox(QWidget* parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;

private:
    // The key the text names, or -1.
    static int Parse(const QString& text);
};

} // namespace Velmora::Desktop
