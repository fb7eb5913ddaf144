#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace Velmora::Core::Tools
{
class InstrumentFile;
}

namespace Velmora::Desktop
{

// Chooses the preset of an instrument file to import and the velocity whose regions it takes: each preset
// with its bank and program, name, keys, zones, whether it is stereo and the bytes it needs against the free
// sample memory, listed again when the velocity or the rate changes; a search narrows the list by name or
// bank:program. The sounds go in at their own rates, at one fixed rate, or at the rates of a fit plan shown
// before the import. Presets that do not fit cannot be chosen, unless the rates are fitted. The multisample
// takes the preset's name unless another is typed.
class InstrumentPresetDialog final : public QDialog
{
    Q_OBJECT

public:
    InstrumentPresetDialog(const Core::Tools::InstrumentFile& file, std::uint64_t freeBytes,
                           QWidget* parent = nullptr);

    // The file's entry chosen.
    std::size_t GetEntry() const;
    int GetVelocity() const;
    // The fixed rate chosen; none for the sounds' own rates or a fit.
    std::optional<double> GetSamplingRate() const;
    bool IsFitting() const;
    // The name typed for the multisample, or the chosen preset's.
    QString GetMultisampleName() const;
    QTableWidget& GetTable() { return *table; }
    QSpinBox& GetVelocityBox() { return *velocity; }
    QComboBox& GetRateChoice() { return *rateChoice; }
    QSpinBox& GetRateBox() { return *rate; }
    QLineEdit& GetSearch() { return *search; }
    QLineEdit& GetMultisampleNameField() { return *multisampleName; }

private:
    void List();
    void ShowMatches();
    void UpdateAcceptance();

    const Core::Tools::InstrumentFile& file;
    std::uint64_t freeBytes;
    QSpinBox* velocity;
    QComboBox* rateChoice;
    QSpinBox* rate;
    QTableWidget* table;
    QLabel* memory;
    QLineEdit* search;
    QLineEdit* multisampleName;
    QPushButton* importButton = nullptr;
};

} // namespace Velmora::Desktop
