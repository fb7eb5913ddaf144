#pragma once

#include <functional>

#include <QDialog>

#include "ViewModels/ShowFitPlanRequestConfirmation.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace Velmora::Desktop
{

// The rates at which WAVE files fit the free sample memory: each file with its rate, seconds, bytes and the
// loss that the lower rate costs, then the total against the free memory and the worst loss. Import takes
// the files at those rates; when even the lowest rates do not fit, the dialog says how many bytes are
// missing and only Cancel is left.
class FitPlanDialog final : public QDialog
{
    Q_OBJECT

public:
    using Context = Core::ViewModels::ShowFitPlanRequestConfirmation;

    explicit FitPlanDialog(const Context& context, QWidget* parent = nullptr);

    // Shows the dialog through run (which shows it modally), sets Shown, and Confirmed when Import was
    // chosen.
    static void Ask(QWidget* parent, Context& context, const std::function<int(QDialog&)>& run);

    QTableWidget& GetTable() { return *table; }
    QLabel& GetSummary() { return *summary; }
    QPushButton& GetImportButton() { return *importButton; }

private:
    void List(const Context& context);

    QTableWidget* table;
    QLabel* summary;
    QPushButton* importButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

} // namespace Velmora::Desktop
