/*
 * Tests the message box, the file filter conversion and the emphasis filter window without a user
 * at the screen. The message box is driven through the callback that would otherwise show it, and
 * the file filters are plain text conversions. The filter window is mostly built directly around a
 * view model, shown, and then operated through its own fields and buttons, with the results read
 * from the view model and the plot. The last test instead opens it through the main window's
 * command and answers it as a modal dialog.
 */
#include <memory>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "Binding/FieldForm.h"
#include "DataModels/SampleImage.h"
#include "Dialogs/EmphasisFilterDialog.h"
#include "Dialogs/FileDialogs.h"
#include "Dialogs/MessageBoxDialog.h"
#include "TestSupport/InstrumentSounds.h"
#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"
#include "Tools/CoefficientChooser.h"
#include "ViewModels/EmphasisFilterWindowViewModel.h"
#include "ViewModels/MainWindowViewModel.h"
#include "Views/FrequencyResponsePlot.h"
#include "Windows/MainWindow.h"

namespace Velmora::Desktop::Testing
{
namespace
{

using Core::ViewModels::EmphasisFilterWindowViewModel;
using Tarvenel::Windows::Interactivity::MessageBoxButton;
using Tarvenel::Windows::Interactivity::MessageBoxImage;
using Tarvenel::Windows::Interactivity::MessageBoxResult;

// Keeps a shown filter window together with what it needs. The members are built in the order they
// are declared, so the view model and the error reporter must stay above the dialog, which takes
// both; they also outlive it on destruction.
struct FilterDialog
{
    explicit FilterDialog(std::shared_ptr<EmphasisFilterWindowViewModel> model)
        : viewModel(std::move(model)), errors(nullptr),
          dialog(viewModel, QStringLiteral("File 1 of 2"), errors)
    {
        // A fixed size and a wait for exposure give the plot a real area before a test reads its
        // width or curve.
        dialog.resize(700, 500);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }

    std::shared_ptr<EmphasisFilterWindowViewModel> viewModel;
    ErrorReporter errors;
    EmphasisFilterDialog dialog;
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the rows for the
// slot it is named after, which then runs once per row with the columns fetched by name.
class DialogTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A message box offers the request's buttons; closing it answers as its escape button, and an icon fits
    // what it asks.
    void AMessageBoxAnswersWithItsButtons_data()
    {
        QTest::addColumn<MessageBoxButton>("button");
        // The QMessageBox button to click, or 0 to return without clicking, which stands for
        // closing the box.
        QTest::addColumn<int>("clicked");
        QTest::addColumn<MessageBoxResult>("result");
        QTest::addColumn<bool>("isConfirmed");
        QTest::newRow("yes of three")
            << MessageBoxButton::YesNoCancel << int{QMessageBox::Yes} << MessageBoxResult::Yes << true;
        QTest::newRow("no of two") << MessageBoxButton::YesNo << int{QMessageBox::No} << MessageBoxResult::No
                                   << false;
        // With nothing clicked the answer depends on the buttons offered: Cancel where there is
        // one, otherwise No. Neither confirms.
        QTest::newRow("closed, three")
            << MessageBoxButton::YesNoCancel << 0 << MessageBoxResult::Cancel << false;
        QTest::newRow("closed, two") << MessageBoxButton::YesNo << 0 << MessageBoxResult::No << false;
        QTest::newRow("ok") << MessageBoxButton::OK << int{QMessageBox::Ok} << MessageBoxResult::OK << true;
    }

    void AMessageBoxAnswersWithItsButtons()
    {
        QFETCH(MessageBoxButton, button);
        QFETCH(int, clicked);
        QFETCH(MessageBoxResult, result);
        QFETCH(bool, isConfirmed);
        MessageBoxDialog::Context context;
        context.SetTitle(L"Save changes?");
        context.SetMessage(L"The data has been modified.");
        context.SetButton(button);
        // The callback takes the place of showing the box, so nothing blocks. It returns 0 for
        // every row, so the differing results can only come from the button that was clicked.
        MessageBoxDialog::Ask(nullptr, context,
                              [clicked](QDialog& dialog)
                              {
                                  // The cast holds only as long as Ask passes its QMessageBox to
                                  // the callback.
                                  auto& box = static_cast<QMessageBox&>(dialog);
                                  if (clicked != 0)
                                  {
                                      box.button(static_cast<QMessageBox::StandardButton>(clicked))->click();
                                  }
                                  return 0;
                              });
        QCOMPARE(context.GetResult(), result);
        QCOMPARE(context.GetConfirmed(), isConfirmed);
    }

    void TheIconFitsTheMessage()
    {
        // One context is changed step by step. With nothing set the icon is Information, and a
        // yes-or-no question makes it Question. The Error image then wins although the YesNo
        // buttons are still set.
        MessageBoxDialog::Context context;
        QCOMPARE(MessageBoxDialog::ToIcon(context), QMessageBox::Information);
        context.SetButton(MessageBoxButton::YesNo);
        QCOMPARE(MessageBoxDialog::ToIcon(context), QMessageBox::Question);
        context.SetImage(MessageBoxImage::Error);
        QCOMPARE(MessageBoxDialog::ToIcon(context), QMessageBox::Critical);
    }

    void FileFiltersReadAsQtWritesThem_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("nameFilters");
        // These descriptions already carry their pattern, so it is not appended a second time; the
        // pairs are joined with ";;".
        QTest::newRow("described") << "WAVE files (*.wav)|*.wav|All files (*.*)|*.*"
                                   << "WAVE files (*.wav);;All files (*.*)";
        // Here the pattern is missing from the description and is added in parentheses, with the
        // semicolon turned into the space Qt expects between patterns.
        QTest::newRow("undescribed") << "Sounds|*.wav;*.aif"
                                     << "Sounds (*.wav *.aif)";
        // A description with no pattern after it yields no filter at all.
        QTest::newRow("incomplete pair") << "Sounds"
                                         << "";
    }

    void FileFiltersReadAsQtWritesThem()
    {
        QFETCH(QString, filter);
        QFETCH(QString, nameFilters);
        QCOMPARE(FileDialogs::ToNameFilters(filter.toStdWString()), nameFilters);
    }

    // The response redraws as a coefficient is typed, and the axis spans the width the view model is told.
    void TheFilterResponseFollowsTheCoefficients()
    {
        FilterDialog filter(std::make_shared<EmphasisFilterWindowViewModel>());
        FrequencyResponsePlot& plot = filter.dialog.GetPlot();
        QCOMPARE(filter.viewModel->GetViewWidth(), plot.GetPlotArea().width());
        // The height of the curve's last point before any typing, which both ends are compared
        // with afterwards.
        const double flat = plot.GetCurve().back().y();
        auto* coefficient = qobject_cast<NumberField*>(filter.dialog.GetForm().GetEditor(L"Coefficient1"));
        // Selecting first makes the typed digit replace the field's text instead of joining it.
        // The view model is checked after Return has been pressed.
        coefficient->selectAll();
        QTest::keyClicks(coefficient, QStringLiteral("1"));
        QTest::keyClick(coefficient, Qt::Key_Return);
        QCOMPARE(filter.viewModel->GetCoefficient1(), 1.0);
        // 6.0206 dB is 20·log10(2), a doubled amplitude.
        QVERIFY(std::abs(filter.viewModel->GetSpectra()[255] - 6.0206) < 1e-3);
        // Higher is up: +6 dB at half the sampling rate, well below 0 dB at 10 Hz.
        QVERIFY(plot.GetCurve().back().y() < flat);
        QVERIFY(plot.GetCurve().front().y() > flat);
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's arguments.
        QCOMPARE(plot.GetDecibelRange(), (std::pair<double, double>(-60.0, 12.0)));
        // Apply-to-all was never set on this view model, so the window has no check box.
        QVERIFY(filter.dialog.findChild<QCheckBox*>() == nullptr);
    }

    // Shown for a sample, the filter cannot be changed and the window only closes; inserting several files,
    // it offers to use the coefficients for the rest.
    void TheWindowFitsItsUse()
    {
        auto shown = std::make_shared<EmphasisFilterWindowViewModel>();
        shown->SetIsReadOnly(true);
        FilterDialog readOnly(shown);
        QVERIFY(!readOnly.dialog.GetForm().GetEditor(L"Coefficient1")->isEnabled());
        QCOMPARE(readOnly.dialog.findChild<QDialogButtonBox*>()->buttons().size(), 1);

        auto inserting = std::make_shared<EmphasisFilterWindowViewModel>();
        // Even false makes the check box appear: what counts is that a value was set, not which
        // one.
        inserting->SetApplyToAll(false);
        FilterDialog several(inserting);
        QVERIFY(several.dialog.GetForm().GetEditor(L"Coefficient1")->isEnabled());
        several.dialog.findChild<QCheckBox*>()->setChecked(true);
        QVERIFY(several.dialog.IsApplyToAllChecked());
    }

    // During an import, Auto sets the pair that stores the file's sound best and says what it gains; a shown
    // filter has no Auto.
    void AutoChoosesTheCoefficientsByTheSound()
    {
        // The codec and the sound are captured by reference in both choosers, so they are declared
        // before the view models and windows that use them.
        const Core::DataModels::SampleImage codec;
        const std::vector<std::vector<float>> piano{
            TestSupport::InstrumentSounds::MakePiano(220.0, 0.5, 22050.0)};
        auto inserting = std::make_shared<EmphasisFilterWindowViewModel>();
        inserting->SetCoefficientChooser([&]
                                         { return Core::Tools::CoefficientChooser(codec).Choose(piano); });
        FilterDialog filter(inserting);
        auto* autoButton = filter.dialog.findChild<QPushButton*>(QStringLiteral("autoButton"));
        QVERIFY(autoButton != nullptr);
        const double flat = filter.viewModel->GetSpectra()[255];
        QTest::mouseClick(autoButton, Qt::LeftButton);
        // Computed by the same chooser from the same sound, so the test checks that the button
        // passes the choice on, and does not pin particular coefficients.
        const auto expected = Core::Tools::CoefficientChooser(codec).Choose(piano);
        QCOMPARE(filter.viewModel->GetEmphasisFilterDataModel().GetCoefficient1(), expected.coefficient1);
        QCOMPARE(filter.viewModel->GetEmphasisFilterDataModel().GetCoefficient2(), expected.coefficient2);
        QVERIFY(filter.viewModel->GetSpectra()[255] != flat);
        QVERIFY(filter.dialog.findChild<QLabel*>(QStringLiteral("autoResult"))
                    ->text()
                    .contains("more than at 0,0"));

        auto shown = std::make_shared<EmphasisFilterWindowViewModel>();
        shown->SetIsReadOnly(true);
        // This view model has a chooser too, so it is being read-only that keeps the button away.
        shown->SetCoefficientChooser([&] { return Core::Tools::CoefficientChooser(codec).Choose(piano); });
        FilterDialog readOnly(shown);
        QVERIFY(readOnly.dialog.findChild<QPushButton*>(QStringLiteral("autoButton")) == nullptr);
    }

    // Opened from the sample list, the window names the sample it draws and sends the user to the editor's
    // Sample tab for the coefficients.
    void TheFilterOfASampleSaysWhatItDrawsAndWhereTheCoefficientsAreSet()
    {
        QTemporaryDir folder;
        WritePair(folder.path(), {1000, 1000}, {});
        WindowFixture fixture;
        fixture.GetWindow().OpenFolder(folder.path());
        auto& viewModel = fixture.GetViewModel();
        // Samples are numbered from zero, so the second of the two is the "sample 1" expected
        // below.
        viewModel.SetSelectedSample(viewModel.GetSamples()[1]);
        QString title;
        QString text;
        ModalAnswers answers;
        // Registered before the command runs, because the window is modal and has to be answered
        // while Execute is still under way. The title and text are copied out for the checks that
        // follow.
        answers.Then(
            [&](QWidget& dialog)
            {
                title = dialog.windowTitle();
                for (const QLabel* label : dialog.findChildren<QLabel*>())
                {
                    // The text of all labels is joined, so the checks do not depend on which label
                    // holds which sentence.
                    text += label->text();
                }
                static_cast<QDialog&>(dialog).reject();
            });
        viewModel.GetShowEmphasisFilterImpulseResponseCommand().Execute({});

        QCOMPARE(title, QStringLiteral("Emphasis filter of sample 1 (Sample 1)"));
        QVERIFY2(text.contains(QStringLiteral("emphasis filter that sample 1 (Sample 1) was encoded with")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Sample tab")), qPrintable(text));
    }
};

VELMORA_DESKTOP_TEST(DialogTests);

} // namespace Velmora::Desktop::Testing

#include "DialogTests.moc"
