/*
 * Checks the emphasis-filter window's view model through what a bound view would notice: values
 * read back, property names announced and Spectra entries replaced. The fixture starts recording
 * both kinds of notification when it is built, and the Take methods return what has gathered and
 * reset it, so an expectation covers the steps since the last take. A test that skips a take
 * carries the earlier notifications into its next check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/ResultCodes.h"
#include "Tarvenel/ComponentModel/EventToken.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"
#include "ViewModels/EmphasisFilterWindowViewModel.h"

namespace Velmora::Core::ViewModels::Testing
{
namespace
{

using Tarvenel::Collections::NotifyCollectionChangedAction;

// Counts the replacements that Spectra reports.
class SpectraReplacements
{
public:
    explicit SpectraReplacements(EmphasisFilterWindowViewModel::SpectraCollection& spectra) : spectra(spectra)
    {
        // The handler holds this, so the object must stay where it was built until the destructor
        // unsubscribes; copying is deleted for that reason.
        token = spectra.CollectionChanged().Subscribe(
            [this](auto&, const auto& e)
            {
                EXPECT_EQ(e.GetAction(), NotifyCollectionChangedAction::Replace);
                ++count;
            });
    }
    SpectraReplacements(const SpectraReplacements&) = delete;
    SpectraReplacements& operator=(const SpectraReplacements&) = delete;
    ~SpectraReplacements() { spectra.CollectionChanged().Unsubscribe(token); }

    int Take() { return std::exchange(count, 0); }

private:
    EmphasisFilterWindowViewModel::SpectraCollection& spectra;
    Tarvenel::ComponentModel::EventToken token;
    int count = 0;
};

class EmphasisFilterWindowViewModelTests : public ::testing::Test
{
protected:
    EmphasisFilterWindowViewModelTests()
    {
        token = viewModel.PropertyChanged().Subscribe([this](auto&, const auto& e)
                                                      { announced.push_back(e.GetPropertyName()); });
    }
    ~EmphasisFilterWindowViewModelTests() override { viewModel.PropertyChanged().Unsubscribe(token); }

    std::vector<std::wstring> TakeAnnounced() { return std::exchange(announced, {}); }

    EmphasisFilterWindowViewModel viewModel;
    // Must be declared after viewModel: it subscribes to that object's spectra on construction
    // and, being destroyed first, unsubscribes while they still exist.
    SpectraReplacements replacements{viewModel.GetSpectra()};
    Tarvenel::ComponentModel::EventToken token;
    std::vector<std::wstring> announced;
};

TEST_F(EmphasisFilterWindowViewModelTests, ANewWindowShowsAFlatResponseAt48000Hz)
{
    ASSERT_EQ(viewModel.GetSpectra().GetCount(), 256);
    for (const double value : viewModel.GetSpectra())
    {
        EXPECT_DOUBLE_EQ(value, 0.0);
    }
    EXPECT_EQ(viewModel.GetSamplingRate(), 48000.0);
    EXPECT_EQ(viewModel.GetViewWidth(), 100.0);
    EXPECT_NEAR(viewModel.GetScaleWidth(), 118.3358, 1e-4);
    // The width is four view widths over the decimal logarithm of a twentieth of the rate: 4 * 100
    // / log10(48000 / 20).
    EXPECT_DOUBLE_EQ(viewModel.GetScaleWidth(), 400.0 / std::log10(2400.0));
    EXPECT_FALSE(viewModel.IsReadOnly());
    EXPECT_FALSE(viewModel.GetApplyToAll().has_value());
    EXPECT_EQ(viewModel.GetCoefficient1(), 0.0);
}

TEST_F(EmphasisFilterWindowViewModelTests, ACoefficientOfOneRaisesTheTopOfTheResponseBySixDecibels)
{
    viewModel.SetCoefficient1(1.0);
    EXPECT_EQ(viewModel.GetEmphasisFilterDataModel().GetCoefficient1(), 16384);
    EXPECT_EQ(viewModel.GetCoefficient1(), 1.0);
    // A gain of 2 at the top is 20 * log10(2) = 6.0206 dB, while the lowest point is almost
    // cancelled.
    EXPECT_NEAR(viewModel.GetSpectra()[255], 6.0206, 1e-4);
    EXPECT_NEAR(viewModel.GetSpectra()[0], -57.66, 1e-2);
    EXPECT_EQ(TakeAnnounced(), (std::vector<std::wstring>{L"Coefficient1"}));
    // One coefficient change causes as many replacements as there are points.
    EXPECT_EQ(replacements.Take(), 256);
}

TEST_F(EmphasisFilterWindowViewModelTests, CoefficientsAreStoredScaledLimitedAndRounded)
{
    struct Case
    {
        double written;
        std::int16_t stored;
    };
    // The stored value is the written one times 16384, limited to 16 bits: 2.5 gives 40960 and is
    // held at 32767, 0.00003 gives 0.49 and falls to 0, 0.00004 gives 0.66 and rises to 1. The
    // last two are exact halves, 8192.5 and -8192.5, which round away from zero.
    const std::vector<Case> cases{{2.5, 32767},
                                  {-3.0, -32768},
                                  {0.00003, 0},
                                  {0.00004, 1},
                                  {0.500030517578125, 8193},
                                  {-0.500030517578125, -8193}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.written);
        viewModel.SetCoefficient1(c.written);
        viewModel.SetCoefficient2(c.written);
        EXPECT_EQ(viewModel.GetEmphasisFilterDataModel().GetCoefficient1(), c.stored);
        EXPECT_EQ(viewModel.GetEmphasisFilterDataModel().GetCoefficient2(), c.stored);
        // The factor is 1 / 16384, so reading gives the stored value and not the written one: 2.5
        // reads back as 32767 / 16384, just under 2.
        EXPECT_DOUBLE_EQ(viewModel.GetCoefficient2(), c.stored * 6.103515625e-05);
    }
}

TEST_F(EmphasisFilterWindowViewModelTests, AValueThatMapsToTheStoredOneChangesNothing)
{
    viewModel.SetCoefficient2(0.00003);
    viewModel.SetCoefficient1(-0.00003);
    EXPECT_TRUE(TakeAnnounced().empty());
    EXPECT_EQ(replacements.Take(), 0);

    viewModel.SetCoefficient2(0.25);
    TakeAnnounced();
    replacements.Take();
    // 0.25 is stored as 4096 and this value scales to 4096.4, which rounds to the same 4096. The
    // two takes before it clear what the real change reported.
    viewModel.SetCoefficient2(0.25 + 0.4 / 16384.0);
    EXPECT_TRUE(TakeAnnounced().empty());
    EXPECT_EQ(replacements.Take(), 0);
}

TEST_F(EmphasisFilterWindowViewModelTests, ACoefficientThatIsNotANumberIsRefused)
{
    try
    {
        viewModel.SetCoefficient1(std::numeric_limits<double>::quiet_NaN());
        FAIL() << "a NaN coefficient was accepted";
    }
    catch (const Tarvenel::ComponentModel::PresentationComException& e)
    {
        EXPECT_EQ(e.GetResultCode(), Orbilex::Core::E_INVALIDARG);
    }
    // The refusal comes before anything is stored or announced, so the coefficient keeps its
    // initial 0.
    EXPECT_EQ(viewModel.GetCoefficient1(), 0.0);
    EXPECT_TRUE(TakeAnnounced().empty());
}

TEST_F(EmphasisFilterWindowViewModelTests, TheSamplingRateAndTheViewWidthUpdateTheScaleWidth)
{
    viewModel.SetSamplingRate(32000.0);
    EXPECT_EQ(TakeAnnounced(), (std::vector<std::wstring>{L"SamplingRate", L"ScaleWidth"}));
    EXPECT_EQ(replacements.Take(), 256);
    EXPECT_DOUBLE_EQ(viewModel.GetScaleWidth(), 400.0 / std::log10(1600.0));

    viewModel.SetViewWidth(250.0);
    EXPECT_EQ(TakeAnnounced(), (std::vector<std::wstring>{L"ViewWidth", L"ScaleWidth"}));
    EXPECT_DOUBLE_EQ(viewModel.GetScaleWidth(), 1000.0 / std::log10(1600.0));
    // The view width stretches only the scale; the response values depend on the rate, which
    // replaced all 256 above.
    EXPECT_EQ(replacements.Take(), 0);

    viewModel.SetSamplingRate(32000.0);
    viewModel.SetViewWidth(250.0);
    EXPECT_TRUE(TakeAnnounced().empty());

    // A rate at which the display points are undefined is kept out by the data model.
    viewModel.SetSamplingRate(0.0);
    EXPECT_EQ(viewModel.GetSamplingRate(), 32000.0);
    EXPECT_TRUE(TakeAnnounced().empty());
}

TEST_F(EmphasisFilterWindowViewModelTests, ReadOnlyAndApplyToAllAreAnnouncedWhenTheyChange)
{
    viewModel.SetIsReadOnly(true);
    viewModel.SetIsReadOnly(true);
    viewModel.SetApplyToAll(false);
    viewModel.SetApplyToAll(false);
    // Unset is a third state apart from false, so going from unset to false and back gives two
    // announcements, while the repeated false gives none.
    viewModel.SetApplyToAll(std::nullopt);
    EXPECT_EQ(TakeAnnounced(), (std::vector<std::wstring>{L"IsReadOnly", L"ApplyToAll", L"ApplyToAll"}));
    EXPECT_TRUE(viewModel.IsReadOnly());
}

TEST_F(EmphasisFilterWindowViewModelTests, AfterDisposalTheDataModelIsGone)
{
    viewModel.Dispose();
    // A second disposal must pass quietly; it is reading the coefficient afterwards that fails,
    // with E_POINTER.
    viewModel.Dispose();
    try
    {
        static_cast<void>(viewModel.GetCoefficient1());
        FAIL() << "a disposed window read its data model";
    }
    catch (const Orbilex::Core::ComException& e)
    {
        EXPECT_EQ(e.GetResultCode(), Orbilex::Core::E_POINTER);
    }
}

} // namespace
} // namespace Velmora::Core::ViewModels::Testing
