/*
 * Adds the import and export of instruments to a menu and tells the user how each went. An import
 * reads the file, lets the user choose a preset, plans it and has InstrumentImporter append the
 * samples through the main window view model; ShowImported then sums up what was added. An export
 * takes the selected multisample, asks before replacing existing files and writes. Both run inside
 * errorReporter.Run, so they can leave by an exception at any step, and both end in ShowWarnings.
 */
#include "Windows/InstrumentMenu.h"

#include <filesystem>

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "Binding/ErrorReporter.h"
#include "Dialogs/DialogPresenter.h"
#include "Dialogs/InstrumentPresetDialog.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "Tools/InstrumentFile.h"
#include "Tools/InstrumentImportPlan.h"
#include "Tools/InstrumentPlan.h"
#include "ViewModels/FitPlanner.h"
#include "ViewModels/InstrumentExporter.h"
#include "ViewModels/InstrumentImporter.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"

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
    // The window is the context object, so the connection ends with it. The handler captures this,
    // so this object has to live as long as the actions can be triggered.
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
    QObject::connect(
        exportAction, &QAction::triggered, &window,
        [this]
        {
            // Kept in a variable because the dialog reports the chosen filter as its text, which
            // is compared with this one below.
            const QString sfzFilter = QObject::tr("SFZ instruments (*.sfz)");
            QString chosenFilter;
            QString file = QFileDialog::getSaveFileName(
                &window, QObject::tr("Export Instrument"), ProposeFileName(),
                sfzFilter + QStringLiteral(";;") + QObject::tr("SoundFont 2 files (*.sf2)"), &chosenFilter,
                // The export asks itself, naming the WAVE files beside an SFZ file too.
                QFileDialog::DontConfirmOverwrite);
            // A name typed without an extension takes the one of the kind chosen.
            if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
            {
                // Any filter other than the SFZ one means SoundFont: "Piano" becomes "Piano.sfz"
                // or "Piano.sf2". A name that already has a suffix is left as typed.
                file += chosenFilter == sfzFilter ? QStringLiteral(".sfz") : QStringLiteral(".sf2");
            }
            if (!file.isEmpty())
            {
                ExportTo(file);
            }
        });
}

// The instrument's name for the file, as an SFZ file (the first kind offered).
QString InstrumentMenu::ProposeFileName() const
{
    const auto& multisample = viewModel.GetSelectedMultisample();
    if (!multisample)
    {
        // With nothing selected the save dialog opens without a proposed name; ExportTo is what
        // refuses the export.
        return {};
    }
    QString name = QString::fromStdWString(Core::Tools::InstrumentPlan::NameOf(
        viewModel.GetMainDataModel().GetSampleImage(), multisample->GetNumber()));
    // A slash would be read as a folder separator: "Bass/Lead" is proposed as "Bass_Lead.sfz".
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name + QStringLiteral(".sfz");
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
            // One instrument is one choice of filter, not one per sound.
            const QString caption = DescribeFilterChoice(plan.GetSounds().size(), description.name);
            // The first callback appends the given files through the ordinary append command. The
            // presenter gets the files before the command runs, so that its open-file request is
            // answered from them. The second callback has the fit plan reviewed; a review that
            // ends without an answer counts as a refusal. Both capture locals or members by
            // reference or pointer, so the importer must not outlive this scope.
            const InstrumentImporter importer(
                viewModel,
                [this, &caption](const std::vector<std::wstring>& files, const auto&)
                {
                    presenter.AnswerNextOpenFileRequest(files);
                    presenter.AskFilterOnceWhile(caption,
                                                 [this] { viewModel.GetAppendSampleCommand().Execute({}); });
                },
                [this](const Core::ViewModels::FitPlanner& planner)
                { return viewModel.ReviewFitPlan(planner).value_or(false); });
            // Taken before the import, as ShowImported treats every multisample from this index on
            // as new: with 3 before and 5 after, it names numbers 3 and 4.
            const int multisamplesBefore = viewModel.GetMultisamples().GetCount();
            const std::optional<int> firstSample = importer.Import(
                plan, {description.name, dialog.GetVelocity(), dialog.GetMultisampleName().toStdWString(),
                       dialog.GetSamplingRate(), dialog.IsFitting()});
            // Without a first sample number there is nothing to sum up, so no message appears.
            if (firstSample)
            {
                ShowImported(*firstSample, multisamplesBefore, plan.GetWarnings());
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
            // Made absolute so that parent_path names a real folder; for a bare "Piano.sfz" it
            // would be empty, and the question about replacing could not say where the files are.
            const std::filesystem::path file = std::filesystem::absolute(fileName.toStdString());
            const InstrumentExporter exporter(viewModel, *multisample, file);
            // The exporter lists the files in its way before anything is written. Write runs only
            // after the user agrees, and its result, the warnings, goes straight into the message.
            if (ConfirmReplacing(file.parent_path(), exporter.GetExistingFiles()))
            {
                ShowWarnings(QObject::tr("Export Instrument"), QObject::tr("Done, within these limits:"),
                             exporter.Write());
            }
        });
}

QString InstrumentMenu::DescribeFilterChoice(std::size_t soundCount, const std::wstring& name)
{
    // The name is filled in last, after the count, so a percent sign in it is not taken for a
    // placeholder.
    const QString instrument = QString::fromStdWString(name);
    return soundCount == 1
               ? QObject::tr("The coefficients for the sound of %1.").arg(instrument)
               : QObject::tr(
                     "One emphasis filter for all %1 sounds of %2: the coefficients chosen here store "
                     "each of them. The response is drawn at the first sound's rate.")
                     .arg(soundCount)
                     .arg(instrument);
}

// What became of the preset, with the filter chosen for it and the limits it plays within.
void InstrumentMenu::ShowImported(int firstSample, int multisamplesBefore,
                                  const std::vector<std::wstring>& warnings)
{
    // Relies on the import having appended at the end of both lists: all entries from firstSample
    // and from multisamplesBefore up to the end are taken as its work. Call it before anything
    // else is added.
    const auto& samples = viewModel.GetSamples();
    const auto& multisamples = viewModel.GetMultisamples();
    QStringList made;
    for (int number = multisamplesBefore; number < multisamples.GetCount(); ++number)
    {
        made.append(QObject::tr("%1 (%2 zones)")
                        .arg(QString::fromStdWString(multisamples[number]->GetName()))
                        .arg(multisamples[number]->GetIndices().GetCount()));
    }
    const double coefficient1 = samples[firstSample]->GetFilterCoefficient1();
    const double coefficient2 = samples[firstSample]->GetFilterCoefficient2();
    // Compares each new sample with the first one, exactly and not at the six digits shown, so
    // coefficients that differ only beyond those digits still count as different filters.
    bool isOneFilter = true;
    for (int number = firstSample; number < samples.GetCount(); ++number)
    {
        isOneFilter = isOneFilter && samples[number]->GetFilterCoefficient1() == coefficient1 &&
                      samples[number]->GetFilterCoefficient2() == coefficient2;
    }
    // With firstSample 10 and 14 samples in all, this reports 4 new samples.
    QString text = QObject::tr("Added %1 over %2 new samples")
                       .arg(made.join(QStringLiteral(", ")))
                       .arg(samples.GetCount() - firstSample);
    text += isOneFilter
                ? QObject::tr(", stored with the emphasis filter %1, %2.")
                      .arg(QString::number(coefficient1, 'g', 6), QString::number(coefficient2, 'g', 6))
                : QObject::tr(", each stored with the emphasis filter chosen for its sound.");
    // The summary goes in twice: with the limits line as the heading above the warnings, and by
    // itself for an import without warnings, which then mentions no limits.
    ShowWarnings(QObject::tr("Import Instrument"), text + QObject::tr("\n\nIt plays within these limits:"),
                 warnings, text);
}

// Files of an earlier export are replaced only when the user says so, as on the command line.
bool InstrumentMenu::ConfirmReplacing(const std::filesystem::path& folder,
                                      const std::vector<std::filesystem::path>& existing)
{
    if (existing.empty())
    {
        return true;
    }
    constexpr qsizetype MostNamed = 6;
    QStringList names;
    for (const std::filesystem::path& file : existing)
    {
        // Named relative to the export folder, which the question gives once: in /music, the file
        // /music/Piano/C4.wav is listed as Piano/C4.wav.
        names.append(QString::fromStdString(file.lexically_relative(folder).string()));
    }
    // Eight files give 2 here, so six names and "and 2 more" are listed; with six or fewer this is
    // zero or negative and the list stays whole.
    const qsizetype more = names.size() - MostNamed;
    if (more > 0)
    {
        names.resize(MostNamed);
        names.append(QObject::tr("and %1 more").arg(more));
    }
    const QString place = QString::fromStdString(folder.string());
    const QString list = names.join(QLatin1Char('\n'));
    const QString text =
        existing.size() == 1
            ? QObject::tr("A file of an earlier export exists already in %1:\n%2\n\nReplace it?")
                  .arg(place, list)
            : QObject::tr("%1 files of an earlier export exist already in %2:\n%3\n\nReplace them?")
                  .arg(QString::number(existing.size()), place, list);
    // Cancel is the default button, so pressing Enter at once keeps the files. The Yes button only
    // changes its label; exec still returns Yes for it, and any other way out counts as no.
    QMessageBox box(QMessageBox::Question, QObject::tr("Export Instrument"), text,
                    QMessageBox::Yes | QMessageBox::Cancel, &window);
    box.button(QMessageBox::Yes)->setText(QObject::tr("&Replace"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setAccessibleName(QObject::tr("Replace files"));
    return box.exec() == QMessageBox::Yes;
}

// One message for all, as the instrument's limits name them; without warnings, the text alone, if any. A
// long list (a drum kit's overlaps) goes under Show Details, so that the box stays on the screen.
void InstrumentMenu::ShowWarnings(const QString& title, const QString& heading,
                                  const std::vector<std::wstring>& warnings, const QString& alone)
{
    if (warnings.empty() && alone.isEmpty())
    {
        return;
    }
    constexpr qsizetype MostShown = 6;
    QStringList lines;
    for (const std::wstring& warning : warnings)
    {
        lines.append(QString::fromStdWString(warning));
    }
    // Nine warnings give 3 hidden, six or fewer give zero or less. With none at all the value is
    // negative, and the box shows just the text given as alone.
    const qsizetype hidden = lines.size() - MostShown;
    QString text = warnings.empty()
                       ? alone
                       : heading + QLatin1Char('\n') + lines.mid(0, MostShown).join(QLatin1Char('\n'));
    if (hidden > 0)
    {
        text += QLatin1Char('\n') + QObject::tr("... and %1 more, under Show Details.").arg(hidden);
    }
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, &window);
    if (hidden > 0)
    {
        // The details hold the complete list, including the six lines already shown, so it can be
        // read or copied in one piece.
        box.setDetailedText(lines.join(QLatin1Char('\n')));
    }
    box.setAccessibleName(title);
    box.exec();
}

} // namespace Velmora::Desktop
