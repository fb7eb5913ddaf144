/*
 * Asks whether a save may go over a repaired pair and writes the answer back into the request's
 * context. The text is built from the context first, then the callback runs the box, and only
 * after it returns is the clicked button read.
 */
#include "Dialogs/RepairedSaveDialog.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>

namespace Velmora::Desktop
{

void RepairedSaveDialog::Ask(QWidget* parent, Context& context, const std::function<int(QDialog&)>& run)
{
    QMessageBox box(QMessageBox::Warning, QString::fromStdWString(context.GetTitle()), Describe(context),
                    QMessageBox::Save | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Save)->setText(QObject::tr("Save Over It"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    run(box);
    // Closing the box counts as Cancel, and with no click at all the clicked button is null, so
    // both leave Confirmed false.
    context.SetConfirmed(box.clickedButton() == box.button(QMessageBox::Save));
}

QString RepairedSaveDialog::Describe(const Context& context)
{
    QString repairs;
    for (const auto& repair : context.GetRepairs())
    {
        // The line break leads each entry, so repairs a and b give "\n• a\n• b" and the list
        // starts below a blank line.
        repairs += QStringLiteral("\n\u2022 ") + QString::fromStdWString(repair);
    }
    const QString folder =
        QDir::toNativeSeparators(QDir::cleanPath(QString::fromStdWString(context.GetFolder())));
    // Both values go into one arg call, so a "%2" inside a folder name is not taken for a
    // placeholder.
    return QObject::tr("The pair in %1 was read with repairs:\n%2\n\nSaving over it makes them permanent and "
                       "the files as they are now are lost; saving into another folder keeps them.")
        .arg(folder, repairs);
}

} // namespace Velmora::Desktop
