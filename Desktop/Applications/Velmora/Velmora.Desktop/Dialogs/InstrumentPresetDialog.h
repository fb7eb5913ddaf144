#pragma once

#include <cstddef>
#include <cstdint>

#include <QDialog>

class QLabel;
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
// sample memory, listed again when the velocity changes. Presets that do not fit cannot be chosen.
class InstrumentPresetDialog final : public QDialog
{
    Q_OBJECT

public:
    InstrumentPresetDialog(const Core::Tools::InstrumentFile& file, std::uint64_t freeBytes,
                           QWidget* parent = nullptr);

    // The file's entry chosen.
    std::size_t GetEntry() const;
    int GetVelocity() const;
    QTableWidget& GetTable() { return *table; }
    QSpinBox& GetVelocityBox() { return *velocity; }

private:
    void List();
    void UpdateAcceptance();

    const Core::Tools::InstrumentFile& file;
    std::uint64_t freeBytes;
    QSpinBox* velocity;
    QTableWidget* table;
    QLabel* memory;
    QPushButton* importButton = nullptr;
};

} // namespace Velmora::Desktop
