/*
 * Carries a file or folder request into a QFileDialog and the user's choice back into the request.
 * A Prepare sets the title, mode and starting values before the dialog is shown; the Answer for
 * the same context type then reads the selected files and sets the confirmed flag. Open and save
 * requests share the suffix and filter handling, while a folder request takes only the common
 * part.
 */
#include "Dialogs/FileDialogs.h"

#include <vector>

#include <QFileDialog>
#include <QStringList>

namespace Velmora::Desktop
{
namespace
{

void PrepareCommon(QFileDialog& dialog, const QString& title)
{
    // The same dialog on every desktop, and the one the tests drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Set here for all three kinds of request, so a folder dialog gets the same look and title
    // handling as the file dialogs.
    dialog.setWindowTitle(title);
}

void PrepareFileDialog(QFileDialog& dialog,
                       const Tarvenel::Windows::Interactivity::FileDialogRequestConfirmation& context)
{
    PrepareCommon(dialog, QString::fromStdWString(context.GetTitle()));
    dialog.setDefaultSuffix(QString::fromStdWString(context.GetDefaultExt()));
    // An empty filter leaves the dialog's own default in place. Otherwise the joined text is split
    // again, because setNameFilters takes a list.
    if (!context.GetFilter().empty())
    {
        dialog.setNameFilters(FileDialogs::ToNameFilters(context.GetFilter()).split(QStringLiteral(";;")));
    }
}

} // namespace

void FileDialogs::Prepare(QFileDialog& dialog, const OpenContext& context)
{
    PrepareFileDialog(dialog, context);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A request that leaves multiselect unset is treated as one for a single file.
    dialog.setFileMode(context.GetMultiselect().value_or(false) ? QFileDialog::ExistingFiles
                                                                : QFileDialog::ExistingFile);
}

void FileDialogs::Prepare(QFileDialog& dialog, const SaveContext& context)
{
    PrepareFileDialog(dialog, context);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet, which a save needs and ExistingFile would
    // refuse.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(QString::fromStdWString(context.GetFileName()));
}

void FileDialogs::Prepare(QFileDialog& dialog, const FolderContext& context)
{
    PrepareCommon(dialog, QString::fromStdWString(context.GetTitle()));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!context.GetSelectedPath().empty())
    {
        dialog.setDirectory(QString::fromStdWString(context.GetSelectedPath()));
    }
}

void FileDialogs::Answer(const QFileDialog& dialog, OpenContext& context)
{
    std::vector<std::wstring> fileNames;
    for (const QString& fileName : dialog.selectedFiles())
    {
        fileNames.push_back(fileName.toStdWString());
    }
    context.SetFileNames(std::move(fileNames));
    context.SetConfirmed(true);
}

void FileDialogs::Answer(const QFileDialog& dialog, SaveContext& context)
{
    const QStringList chosen = dialog.selectedFiles();
    // An empty selection gives an empty name and leaves the request unconfirmed, so a confirmed
    // save comes with a selected file.
    context.SetFileName(chosen.isEmpty() ? std::wstring() : chosen.front().toStdWString());
    context.SetConfirmed(!chosen.isEmpty());
}

void FileDialogs::Answer(const QFileDialog& dialog, FolderContext& context)
{
    const QStringList chosen = dialog.selectedFiles();
    context.SetSelectedPath(chosen.isEmpty() ? std::wstring() : chosen.front().toStdWString());
    context.SetConfirmed(!chosen.isEmpty());
}

QString FileDialogs::ToNameFilters(const std::wstring& filter)
{
    const QStringList parts = QString::fromStdWString(filter).split(QLatin1Char('|'));
    QStringList nameFilters;
    // The parts come in pairs, a description and then its patterns; a last part without a partner
    // is dropped, so an empty filter gives an empty string. "Sounds|*.wav;*.aif" becomes "Sounds
    // (*.wav *.aif)". A description that ends in a parenthesis is kept as it is, and its patterns
    // part is then not used.
    for (qsizetype part = 0; part + 1 < parts.size(); part += 2)
    {
        const QString patterns = QString(parts[part + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString& description = parts[part];
        nameFilters.append(description.endsWith(QLatin1Char(')'))
                               ? description
                               : QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return nameFilters.join(QStringLiteral(";;"));
}

} // namespace Velmora::Desktop
