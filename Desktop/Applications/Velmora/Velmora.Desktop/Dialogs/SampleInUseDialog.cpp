/*
 * Tells the user why a sample stays and hands back which of its uses to select. The message comes
 * from describing the refusal as an exception, and the click is read once the callback has
 * returned.
 */
#include "Dialogs/SampleInUseDialog.h"

#include <exception>
#include <vector>

#include <QMessageBox>
#include <QPushButton>

#include "Binding/ErrorReporter.h"

namespace Velmora::Desktop
{

void SampleInUseDialog::Show(QWidget* parent, Context& context, const std::function<int(QDialog&)>& run)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Velmora"),
                    ErrorReporter::Describe(std::make_exception_ptr(context.GetRefusal())), QMessageBox::Ok,
                    parent);
    // Filled from the front in the order of the uses, so a button's index here is also the index
    // of its use.
    std::vector<QPushButton*> selectButtons;
    for (const Context::Use& use : context.GetUses())
    {
        if (selectButtons.size() == MostSelectButtons)
        {
            break;
        }
        selectButtons.push_back(box.addButton(
            QObject::tr("Select %1").arg(QString::fromStdWString(use.description)), QMessageBox::ActionRole));
    }
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    run(box);
    // Set whichever button closed the box; OK matches no entry below and leaves the selected use
    // untouched.
    context.SetConfirmed(true);
    for (std::size_t use = 0; use < selectButtons.size(); ++use)
    {
        if (box.clickedButton() == selectButtons[use])
        {
            context.SetSelectedUse(use);
        }
    }
}

} // namespace Velmora::Desktop
