/*
 * Asks what to do about a pair of files changed on disk and stores the choice in the context. Ask
 * shows the text from Describe with three buttons of its own beside Cancel, and recognizes the
 * choice by comparing button pointers.
 */
#include "Dialogs/PairChangedDialog.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>

namespace Velmora::Desktop
{

void PairChangedDialog::Ask(QWidget* parent, Context& context, const std::function<int(QDialog&)>& run)
{
    using Answer = Context::Answer;
    QMessageBox box(QMessageBox::Warning, QString::fromStdWString(context.GetTitle()), Describe(context),
                    QMessageBox::Cancel, parent);
    // These buttons have no StandardButton value, so the pointers are kept to tell them apart; the
    // box owns them, and they are valid only while it lives.
    QPushButton* saveAs = box.addButton(QObject::tr("&Save As..."), QMessageBox::AcceptRole);
    QPushButton* reload = box.addButton(QObject::tr("&Reload"), QMessageBox::DestructiveRole);
    QPushButton* overwrite = box.addButton(QObject::tr("&Overwrite"), QMessageBox::DestructiveRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    run(box);
    const auto* clicked = box.clickedButton();
    // Cancel, or no click at all, matches none of the three and falls through to Cancel.
    const Answer answer = clicked == saveAs      ? Answer::SaveAs
                          : clicked == reload    ? Answer::Reload
                          : clicked == overwrite ? Answer::Overwrite
                                                 : Answer::Cancel;
    context.SetAnswer(answer);
    // Confirmed means that some action was chosen, not that the save goes ahead: Reload confirms
    // too.
    context.SetConfirmed(answer != Answer::Cancel);
}

QString PairChangedDialog::Describe(const Context& context)
{
    // cleanPath works with forward slashes, so the native separators come last: on Windows
    // "C:/Banks//Set1/" is shown as "C:\Banks\Set1".
    const QString folder =
        QDir::toNativeSeparators(QDir::cleanPath(QString::fromStdWString(context.GetFolder())));
    return QObject::tr(
               "Another program changed \"META.IMG\" or \"SAMPLE.IMG\" in %1 since it was opened or "
               "last saved here.\n\nSave As keeps both: your edits go into another folder. Reload drops "
               "your edits and reads the pair as it is now. Overwrite replaces the other program's "
               "change with your edits.")
        .arg(folder);
}

} // namespace Velmora::Desktop
