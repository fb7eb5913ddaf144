#include "Windows/InstrumentMenu.h"

#include <filesystem>

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

#include "Binding/ErrorReporter.h"
#include "Dialogs/DialogPresenter.h"
#include "Dialogs/InstrumentPresetDialog.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "Tools/InstrumentFile.h"
#include "Tools/InstrumentImportPlan.h"
#include "ViewModels/FitPlanner.h"
#include "ViewModels/InstrumentExporter.h"
#include "ViewModels/InstrumentImporter.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MultisampleViewModel.h"

namespace Velmora::Desktop
{

using Core::ViewModels::InstrumentExporter;
using Core::ViewModels::InstrumentImporter;

InstrumentMenu::InstrumentMenu(MainWindowViewModel& viewModel, DialogPresenter& presenter,
                               const ErrorReporter& errorReporter, QWidget& window)
    : viewModel(viewModel), presenter(presenter), errorReporter(errorReporter), window(window)
{
}

void InstrumentMenu::AddActions(QMenu& menu)
{
    QAction* import = menu.addAction(QObject::tr("Import Instr&ument..."));
    import->setObjectName(QStringLiteral("importInstrumentAction"));
    QObject::connect(import, &QAction::triggered, &window,
                     [this]
                     {
                         const QString file = QFileDialog::getOpenFileName(
                             &window, QObject::tr("Import Instrument"), {},
                             QObject::tr("Instruments (*.sf2 *.SF2 *.sfz *.SFZ);;All files (*)"));
                         if (!file.isEmpty())
                         {
                             ImportFrom(file);
                         }
                     });
    QAction* exportAction = menu.addAction(QObject::tr("&Export Instrument..."));
    exportAction->setObjectName(QStringLiteral("exportInstrumentAction"));
    QObject::connect(exportAction, &QAction::triggered, &window,
                     [this]
                     {
                         const QString file = QFileDialog::getSaveFileName(
                             &window, QObject::tr("Export Instrument"), {},
                             QObject::tr("SFZ instruments (*.sfz);;SoundFont 2 files (*.sf2)"));
                         if (!file.isEmpty())
                         {
                             ExportTo(file);
                         }
                     });
}

void InstrumentMenu::ImportFrom(const QString& fileName)
{
    errorReporter.Run(
        [&]
        {
            const Core::Tools::InstrumentFile file(fileName.toStdWString());
            InstrumentPresetDialog dialog(file, InstrumentImporter::GetFreeByteCount(viewModel), &window);
            if (dialog.exec() != QDialog::Accepted)
            {
                return;
            }
            const auto description = file.Describe(dialog.GetEntry());
            const Core::Tools::InstrumentImportPlan plan(description, dialog.GetVelocity());
            const InstrumentImporter importer(
                viewModel,
                [this](const std::vector<std::wstring>& files, const auto&)
                {
                    presenter.AnswerNextOpenFileRequest(files);
                    viewModel.GetAppendSampleCommand().Execute({});
                },
                [this](const Core::ViewModels::FitPlanner& planner)
                { return viewModel.ReviewFitPlan(planner).value_or(false); });
            if (importer.Import(plan, {description.name, dialog.GetVelocity(), description.name,
                                       dialog.GetSamplingRate(), dialog.IsFitting()}))
            {
                ShowWarnings(QObject::tr("Import Instrument"), plan.GetWarnings());
            }
        });
}

void InstrumentMenu::ExportTo(const QString& fileName)
{
    errorReporter.Run(
        [&]
        {
            const auto& multisample = viewModel.GetSelectedMultisample();
            if (!multisample)
            {
                throw Tarvenel::ComponentModel::PresentationException(L"Select the multisample to export.");
            }
            const InstrumentExporter exporter(viewModel, *multisample,
                                              std::filesystem::path(fileName.toStdString()));
            ShowWarnings(QObject::tr("Export Instrument"), exporter.Write());
        });
}

// One message for all, as the instrument's limits name them; nothing when there are none.
void InstrumentMenu::ShowWarnings(const QString& title, const std::vector<std::wstring>& warnings)
{
    if (warnings.empty())
    {
        return;
    }
    QStringList lines;
    for (const std::wstring& warning : warnings)
    {
        lines.append(QString::fromStdWString(warning));
    }
    QMessageBox box(QMessageBox::Information, title,
                    QObject::tr("Done, within these limits:\n%1").arg(lines.join(QLatin1Char('\n'))),
                    QMessageBox::Ok, &window);
    box.setAccessibleName(title);
    box.exec();
}

} // namespace Velmora::Desktop
