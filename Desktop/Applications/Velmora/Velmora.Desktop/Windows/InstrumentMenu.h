#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <QString>

class QMenu;
class QWidget;

namespace Velmora::Core::ViewModels
{
class MainWindowViewModel;
}

namespace Velmora::Desktop
{

class DialogPresenter;
class ErrorReporter;

// File > Import Instrument... and Export Instrument...: a preset of a SoundFont 2 or SFZ file becomes a
// multisample through the same importer as the command-line shell's, its sounds going in as the sample
// list's WAVE files do, the emphasis-filter window asking once for all of them, as one step of Undo; the
// selected multisample goes out as an SFZ or SoundFont 2 file, replacing earlier files only when the user
// says so. What became of the preset and what the instrument or the format cannot carry is shown after.
class InstrumentMenu
{
public:
    using MainWindowViewModel = Core::ViewModels::MainWindowViewModel;

    InstrumentMenu(MainWindowViewModel& viewModel, DialogPresenter& presenter,
                   const ErrorReporter& errorReporter, QWidget& window);

    void AddActions(QMenu& menu);
    // The preset chooser over this file, then the import; errors go to the error reporter.
    void ImportFrom(const QString& file);
    // The selected multisample to this file, by its extension.
    void ExportTo(const QString& file);

private:
    QString ProposeFileName() const;
    static QString DescribeFilterChoice(std::size_t soundCount, const std::wstring& name);
    void ShowImported(int firstSample, int multisamplesBefore, const std::vector<std::wstring>& warnings);
    bool ConfirmReplacing(const std::filesystem::path& folder,
                          const std::vector<std::filesystem::path>& existing);
    void ShowWarnings(const QString& title, const QString& heading, const std::vector<std::wstring>& warnings,
                      const QString& alone = {});

    MainWindowViewModel& viewModel;
    DialogPresenter& presenter;
    const ErrorReporter& errorReporter;
    QWidget& window;
};

} // namespace Velmora::Desktop
