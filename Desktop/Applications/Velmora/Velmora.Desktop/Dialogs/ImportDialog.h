#pragma once

#include <memory>

#include <QDialog>

#include "Binding/ErrorReporter.h"

class QTableView;

namespace Velmora::Core::ViewModels
{
class ImportWindowViewModel;
}

namespace Velmora::Desktop
{

// The import window: the multisamples and samples of another image pair, each with a check box, and the
// commands that check or clear a whole list. A sample that a checked multisample needs stays checked and
// cannot be cleared.
class ImportDialog final : public QDialog
{
    Q_OBJECT

public:
    using ViewModel = Core::ViewModels::ImportWindowViewModel;

    ImportDialog(std::shared_ptr<ViewModel> viewModel, const ErrorReporter& errorReporter,
                 QWidget* parent = nullptr);

    QTableView& GetMultisampleView() const { return *multisampleView; }
    QTableView& GetSampleView() const { return *sampleView; }

private:
    QWidget* MakeList(const QString& title, QTableView* view, const QList<QAction*>& actions);

    std::shared_ptr<ViewModel> viewModel;
    QTableView* multisampleView;
    QTableView* sampleView;
};

} // namespace Velmora::Desktop
