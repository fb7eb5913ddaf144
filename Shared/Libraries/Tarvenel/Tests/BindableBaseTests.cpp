/*
 * Tests how BindableBase stores property values and announces their changes. Row exposes three
 * properties through SetProperty, and the fixture subscribes a recorder to one row before each
 * test. Each announcement also notes the level at that moment, so the tests can check the order of
 * storing and announcing as well as the names.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Tarvenel/ComponentModel/BindableBase.h"

namespace Tarvenel::ComponentModel
{
namespace
{

// The setters pass on SetProperty's result: true for a change, false for an equal value.
class Row : public BindableBase
{
public:
    int GetLevel() const { return level; }
    bool SetLevel(int value) { return SetProperty(level, value, L"Level"); }

    const std::wstring& GetName() const { return name; }
    bool SetName(std::wstring value) { return SetProperty(name, std::move(value), L"Name"); }

    std::optional<bool> GetApplyToAll() const { return applyToAll; }
    bool SetApplyToAll(std::optional<bool> value) { return SetProperty(applyToAll, value, L"ApplyToAll"); }

private:
    int level = 0;
    std::wstring name;
    std::optional<bool> applyToAll;
};

// What a listener saw: the property name, the sender and the level the sender held at that moment.
struct Announcement
{
    std::wstring propertyName;
    const BindableBase* sender;
    int levelSeen;

    friend bool operator==(const Announcement&, const Announcement&) = default;
};

class BindableBaseTest : public ::testing::Test
{
protected:
    BindableBaseTest() { token = row.PropertyChanged().Subscribe(Record()); }
    // The handler captures the fixture, so it is removed before the fixture's members go.
    ~BindableBaseTest() override { row.PropertyChanged().Unsubscribe(token); }

    BindableBase::PropertyChangedEvent::Handler Record()
    {
        return [this](BindableBase& sender, const PropertyChangedEventArgs& e) {
            // The cast holds because this handler is only ever subscribed to a Row.
            announcements.push_back({e.GetPropertyName(), &sender, static_cast<Row&>(sender).GetLevel()});
        };
    }

    Row row;
    EventToken token;
    std::vector<Announcement> announcements;
};

TEST_F(BindableBaseTest, ChangeIsStoredThenAnnouncedWithTheSender)
{
    EXPECT_TRUE(row.SetLevel(5));
    EXPECT_EQ(row.GetLevel(), 5);
    // A level of 5 in the record, not 0, shows that the value was stored before the event was
    // raised.
    EXPECT_EQ(announcements, (std::vector<Announcement>{{L"Level", &row, 5}}));
}

TEST_F(BindableBaseTest, EqualValueReturnsFalseAndStaysSilent)
{
    row.SetName(L"Piano");
    // Drops the announcement of the first name, so that only the two equal assignments below are
    // judged.
    announcements.clear();
    // 0 is the level a new row starts with.
    EXPECT_FALSE(row.SetLevel(0));
    EXPECT_FALSE(row.SetName(L"Piano"));
    EXPECT_TRUE(announcements.empty());
}

TEST_F(BindableBaseTest, AnnouncementsFollowTheOrderOfTheChanges)
{
    row.SetName(L"Bass");
    row.SetLevel(3);
    row.SetLevel(3);
    row.SetName(L"Bass 2");
    row.RaisePropertyChanged(L"Number");
    // The second SetLevel(3) leaves no entry. The first name still sees level 0, the later entries
    // see 3, and Number is announced although no property was set.
    EXPECT_EQ(announcements,
              (std::vector<Announcement>{
                  {L"Name", &row, 0}, {L"Level", &row, 3}, {L"Name", &row, 3}, {L"Number", &row, 3}}));
}

TEST_F(BindableBaseTest, RaisePropertyChangedAnnouncesEveryTime)
{
    row.RaisePropertyChanged(L"IndexCount");
    row.RaisePropertyChanged(L"IndexCount");
    EXPECT_EQ(announcements.size(), 2u);
}

TEST_F(BindableBaseTest, OptionalWithoutValueDiffersFromFalse)
{
    // The property starts without a value, so even false is a change; going back to no value is
    // the second one.
    EXPECT_TRUE(row.SetApplyToAll(false));
    EXPECT_FALSE(row.SetApplyToAll(false));
    EXPECT_TRUE(row.SetApplyToAll(std::nullopt));
    EXPECT_EQ(announcements.size(), 2u);
}

TEST_F(BindableBaseTest, EveryListenerHearsEachChangeAndAnUnsubscribedOneNoLonger)
{
    Row other;
    std::vector<Announcement> heardByOther;
    const EventToken second = row.PropertyChanged().Subscribe(
        [&](BindableBase& sender, const PropertyChangedEventArgs& e) {
            heardByOther.push_back({e.GetPropertyName(), &sender, 0});
        });
    row.SetName(L"Strings");
    row.PropertyChanged().Unsubscribe(second);
    row.SetName(L"Strings 2");
    // A change to another row must reach neither listener, as both subscribed to row alone.
    other.SetLevel(1);

    EXPECT_EQ(heardByOther, (std::vector<Announcement>{{L"Name", &row, 0}}));
    // The fixture's own listener stays subscribed and hears both names.
    EXPECT_EQ(announcements.size(), 2u);
}

} // namespace
} // namespace Tarvenel::ComponentModel
