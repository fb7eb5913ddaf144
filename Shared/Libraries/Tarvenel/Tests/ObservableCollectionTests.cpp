/*
 * Checks what an observable list tells its handlers, when it tells them, and which changes it
 * refuses. Two tables of cases drive the parameterised tests: one expects exactly one notification
 * per change, the other expects an exception and no notification. A recording handler stores the
 * event together with the contents readable at that moment, which shows that the list has already
 * changed when handlers run. The remaining tests cover empty runs, lookup, the lifetime of removed
 * items, and changes made from inside a handler.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Orbilex/Core/ComException.h"
#include "Orbilex/Core/OutOfRangeException.h"
#include "Tarvenel/Collections/ObservableCollection.h"

namespace Tarvenel::Collections
{
namespace
{

using Names = ObservableCollection<std::wstring>;
using Items = std::vector<std::wstring>;

std::vector<std::wstring> ContentsOf(const Names& names)
{
    return {names.begin(), names.end()};
}

// One notification as a listener saw it, together with the contents it could read at that moment.
struct Seen
{
    NotifyCollectionChangedAction action;
    Items newItems;
    // -1 when the action brings no new items, as for Remove and Reset.
    std::int32_t newStartingIndex;
    Items oldItems;
    // -1 when the action takes no items away, as for Add and Reset.
    std::int32_t oldStartingIndex;
    // Copied inside the handler, so a notification sent before the change would show the old
    // contents here and fail the comparison.
    Items contents;

    // Compares all members, so a single EXPECT_EQ checks action, items, indices and contents
    // together.
    friend bool operator==(const Seen&, const Seen&) = default;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages. It
// writes item counts because a narrow stream has no text output for std::wstring.
void PrintTo(const Seen& seen, std::ostream* os)
{
    *os << "action " << static_cast<int>(seen.action) << ", new at " << seen.newStartingIndex << " ("
        << seen.newItems.size() << "), old at " << seen.oldStartingIndex << " (" << seen.oldItems.size()
        << ")";
}

// The returned handler keeps references to both arguments, so they must outlive the last
// notification. The sender is a reference to a pointer, which lets the handler set the caller's
// variable.
Names::CollectionChangedEvent::Handler RecordInto(std::vector<Seen>& seen, const Names*& sender)
{
    return [&seen, &sender](Names& names, const Names::EventArgs& e)
    {
        sender = &names;
        seen.push_back({e.GetAction(), e.GetNewItems(), e.GetNewStartingIndex(), e.GetOldItems(),
                        e.GetOldStartingIndex(), ContentsOf(names)});
    };
}

struct ChangeCase
{
    // Becomes the suffix of the test's name, so it must be unique within the table and consist of
    // letters, digits or underscores.
    const char* name;
    std::function<void(Names&)> change;
    Seen expected;
};

void PrintTo(const ChangeCase& change, std::ostream* os)
{
    *os << change.name;
}

class ObservableCollectionChange : public ::testing::TestWithParam<ChangeCase>
{
};

TEST_P(ObservableCollectionChange, AnnouncesActionItemsAndIndicesAfterTheChange)
{
    // The indices in the table refer to these four items, so changing them means recalculating the
    // expected values.
    Names names(Items{L"A", L"B", L"C", L"D"});
    std::vector<Seen> seen;
    const Names* sender = nullptr;
    names.CollectionChanged().Subscribe(RecordInto(seen, sender));

    GetParam().change(names);

    // Comparing with a one-element vector also fails if the change is announced twice or not at
    // all.
    EXPECT_EQ(seen, std::vector<Seen>{GetParam().expected});
    EXPECT_EQ(ContentsOf(names), GetParam().expected.contents);
    EXPECT_EQ(sender, &names);
}

using enum NotifyCollectionChangedAction;

// Expected values follow the order of Seen: action, new items, new index, old items, old index,
// contents. RemoveRange takes a start and a count, so (1, 2) removes B and C. The target of Move
// is the index in the finished list: Move(1, 3) takes B out, leaving A, C, D, and puts it at 3,
// giving A, C, D, B. Replacing an item with an equal one and moving it onto itself are still
// announced.
INSTANTIATE_TEST_SUITE_P(
    EveryAction, ObservableCollectionChange,
    ::testing::Values(ChangeCase{"AddAppends",
                                 [](Names& n) { n.Add(L"E"); },
                                 {Add, {L"E"}, 4, {}, -1, {L"A", L"B", L"C", L"D", L"E"}}},
                      ChangeCase{"InsertAtFront",
                                 [](Names& n) { n.Insert(0, L"E"); },
                                 {Add, {L"E"}, 0, {}, -1, {L"E", L"A", L"B", L"C", L"D"}}},
                      ChangeCase{"InsertAtEnd",
                                 [](Names& n) { n.Insert(4, L"E"); },
                                 {Add, {L"E"}, 4, {}, -1, {L"A", L"B", L"C", L"D", L"E"}}},
                      ChangeCase{"InsertRangeInTheMiddle",
                                 [](Names& n) {
                                     // The run goes in front of the item now at index 2, so C and
                                     // D shift to 4 and 5.
                                     n.InsertRange(2, {L"E", L"F"});
                                 },
                                 {Add, {L"E", L"F"}, 2, {}, -1, {L"A", L"B", L"E", L"F", L"C", L"D"}}},
                      ChangeCase{"InsertRangeIntoTheEnd",
                                 [](Names& n) {
                                     // An index equal to the count is valid for insertion and
                                     // appends the run.
                                     n.InsertRange(4, {L"E", L"F"});
                                 },
                                 {Add, {L"E", L"F"}, 4, {}, -1, {L"A", L"B", L"C", L"D", L"E", L"F"}}},
                      ChangeCase{"RemoveAtMiddle",
                                 [](Names& n) { n.RemoveAt(1); },
                                 {Remove, {}, -1, {L"B"}, 1, {L"A", L"C", L"D"}}},
                      ChangeCase{"RemoveAtLast",
                                 [](Names& n) { n.RemoveAt(3); },
                                 {Remove, {}, -1, {L"D"}, 3, {L"A", L"B", L"C"}}},
                      ChangeCase{"RemoveRangeInTheMiddle",
                                 [](Names& n) { n.RemoveRange(1, 2); },
                                 {Remove, {}, -1, {L"B", L"C"}, 1, {L"A", L"D"}}},
                      ChangeCase{"RemoveRangeOfEverything",
                                 [](Names& n) { n.RemoveRange(0, 4); },
                                 {Remove, {}, -1, {L"A", L"B", L"C", L"D"}, 0, {}}},
                      ChangeCase{"ReplaceAtIndex",
                                 [](Names& n) { n.SetItem(2, L"X"); },
                                 {Replace, {L"X"}, 2, {L"C"}, 2, {L"A", L"B", L"X", L"D"}}},
                      ChangeCase{"ReplaceWithAnEqualItem",
                                 [](Names& n) { n.SetItem(0, L"A"); },
                                 {Replace, {L"A"}, 0, {L"A"}, 0, {L"A", L"B", L"C", L"D"}}},
                      ChangeCase{"MoveDown",
                                 [](Names& n) { n.Move(1, 3); },
                                 {Move, {L"B"}, 3, {L"B"}, 1, {L"A", L"C", L"D", L"B"}}},
                      ChangeCase{"MoveUp",
                                 [](Names& n) { n.Move(3, 0); },
                                 {Move, {L"D"}, 0, {L"D"}, 3, {L"D", L"A", L"B", L"C"}}},
                      ChangeCase{"MoveToNeighbour",
                                 [](Names& n) { n.Move(2, 3); },
                                 {Move, {L"C"}, 3, {L"C"}, 2, {L"A", L"B", L"D", L"C"}}},
                      ChangeCase{"MoveInPlace",
                                 [](Names& n) { n.Move(2, 2); },
                                 {Move, {L"C"}, 2, {L"C"}, 2, {L"A", L"B", L"C", L"D"}}},
                      ChangeCase{"ClearResets", [](Names& n) { n.Clear(); }, {Reset, {}, -1, {}, -1, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase
{
    const char* name;
    std::function<void(Names&)> change;
};

void PrintTo(const RefusedCase& refused, std::ostream* os)
{
    *os << refused.name;
}

class ObservableCollectionRefusal : public ::testing::TestWithParam<RefusedCase>
{
};

// The list is compared after the exception as well, so a change that is half done before the index
// is rejected would fail here.
TEST_P(ObservableCollectionRefusal, IndexOutsideTheListChangesAndAnnouncesNothing)
{
    Names names(Items{L"A", L"B"});
    std::vector<Seen> seen;
    const Names* sender = nullptr;
    names.CollectionChanged().Subscribe(RecordInto(seen, sender));

    EXPECT_THROW(GetParam().change(names), Orbilex::Core::OutOfRangeException);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ContentsOf(names), (Items{L"A", L"B"}));
}

// With two items, insertion accepts 0 to 2, which makes 3 the first index refused. Removing,
// replacing, moving and reading accept 0 to 1, so 2 is refused. RemoveRange(1, 2) starts at a
// valid index but would need an item at index 2.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, ObservableCollectionRefusal,
    ::testing::Values(RefusedCase{"InsertPastTheEnd", [](Names& n) { n.Insert(3, L"X"); }},
                      RefusedCase{"InsertBeforeTheStart", [](Names& n) { n.Insert(-1, L"X"); }},
                      RefusedCase{"RemoveAtCount", [](Names& n) { n.RemoveAt(2); }},
                      RefusedCase{"InsertRangePastTheEnd", [](Names& n) { n.InsertRange(3, {L"X"}); }},
                      RefusedCase{"RemoveRangePastTheEnd", [](Names& n) { n.RemoveRange(1, 2); }},
                      RefusedCase{"RemoveRangeOfNegativeCount", [](Names& n) { n.RemoveRange(1, -1); }},
                      RefusedCase{"ReplaceAtCount", [](Names& n) { n.SetItem(2, L"X"); }},
                      RefusedCase{"MoveFromCount", [](Names& n) { n.Move(2, 0); }},
                      RefusedCase{"MoveToCount", [](Names& n) { n.Move(0, 2); }},
                      RefusedCase{"MoveToNegative", [](Names& n) { n.Move(0, -1); }},
                      RefusedCase{"ReadAtCount", [](Names& n) { static_cast<void>(n[2]); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObservableCollection, EmptyListRefusesRemovalAndReading)
{
    Names names;
    // Index 0 equals the count here, so even the first position is out of range.
    EXPECT_THROW(names.RemoveAt(0), Orbilex::Core::OutOfRangeException);
    EXPECT_THROW(static_cast<void>(names[0]), Orbilex::Core::OutOfRangeException);
    EXPECT_EQ(names.GetCount(), 0);
}

TEST(ObservableCollection, EmptyRunsChangeAndAnnounceNothing)
{
    Names names(Items{L"A"});
    std::vector<Seen> seen;
    const Names* sender = nullptr;
    names.CollectionChanged().Subscribe(RecordInto(seen, sender));

    // Index 1 equals the count and is valid for both calls. With nothing to insert or remove they
    // return without a notification, so handlers need not expect an empty Add or Remove.
    names.InsertRange(1, {});
    names.RemoveRange(1, 0);

    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ContentsOf(names), (Items{L"A"}));
}

TEST(ObservableCollection, IndexOfFindsTheFirstEqualItem)
{
    // Piano stands at 1 and 3, and the lower index is returned. An item that is absent gives -1.
    const Names names(Items{L"No Sample", L"Piano", L"Bass", L"Piano"});
    EXPECT_EQ(names.IndexOf(L"Piano"), 1);
    EXPECT_EQ(names.IndexOf(L"Organ"), -1);
    EXPECT_EQ(names.GetCount(), 4);
    EXPECT_EQ(names[2], L"Bass");
}

TEST(ObservableCollection, RemovedRowReachesTheHandlerAliveAndIsReleasedAfterwards)
{
    ObservableCollection<std::shared_ptr<int>> rows;
    rows.Add(std::make_shared<int>(7));
    // A weak pointer watches the row without keeping it alive, so the list and the event arguments
    // are the owners left.
    std::weak_ptr<int> watched = rows[0];
    int valueSeen = 0;
    // Reads the row through the old items, which must still own it although the list has already
    // dropped it.
    rows.CollectionChanged().Subscribe([&](auto&, const auto& e) { valueSeen = *e.GetOldItems().at(0); });

    rows.RemoveAt(0);

    EXPECT_EQ(valueSeen, 7);
    // Fails if the list or the event kept a reference to the row after RemoveAt returned.
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(rows.IndexOf(nullptr), -1);
}

TEST(ObservableCollection, ClearedRowsOutliveTheResetAndSeeAnEmptyList)
{
    ObservableCollection<std::shared_ptr<int>> rows;
    rows.Add(std::make_shared<int>(1));
    rows.Add(std::make_shared<int>(2));
    const std::weak_ptr<int> watched = rows[1];
    bool aliveDuringReset = false;
    // Starts at -1 so that the expected 0 can only come from the handler.
    std::int32_t countSeen = -1;
    rows.CollectionChanged().Subscribe(
        [&](auto& sender, const auto&)
        {
            // Reset carries no old items, so the weak pointer is how the handler can tell that the
            // cleared rows still exist.
            aliveDuringReset = !watched.expired();
            countSeen = sender.GetCount();
        });

    rows.Clear();

    EXPECT_TRUE(aliveDuringReset);
    EXPECT_EQ(countSeen, 0);
    EXPECT_TRUE(watched.expired());
}

class ObservableCollectionReentrancy : public ::testing::Test
{
protected:
    Names names{Items{L"A"}};
};

TEST_F(ObservableCollectionReentrancy, SoleHandlerMayChangeTheListItHandles)
{
    std::vector<NotifyCollectionChangedAction> actions;
    names.CollectionChanged().Subscribe(
        [&](Names& sender, const Names::EventArgs& e)
        {
            actions.push_back(e.GetAction());
            // The nested RemoveAt calls this handler again with Remove; without the check it would
            // remove B too and then fail on an empty list.
            if (e.GetAction() == Add)
            {
                sender.RemoveAt(0);
            }
        });
    names.Add(L"B");
    // Add puts B after A, and the handler then removes A from index 0, which raises Remove inside
    // the first notification and leaves B.
    EXPECT_EQ(actions, (std::vector<NotifyCollectionChangedAction>{Add, Remove}));
    EXPECT_EQ(ContentsOf(names), Items{L"B"});
}

TEST_F(ObservableCollectionReentrancy, ChangeDuringARaiseWithSeveralHandlersIsRefused)
{
    std::vector<std::wstring> secondSaw;
    names.CollectionChanged().Subscribe(
        [](Names& sender, const Names::EventArgs& e)
        {
            if (e.GetAction() == Add)
            {
                // Throws because two handlers are subscribed and a notification is running. The
                // error leaves this handler and passes out through Add.
                sender.SetItem(0, L"X");
            }
        });
    names.CollectionChanged().Subscribe([&](Names& sender, const Names::EventArgs&)
                                        { secondSaw = ContentsOf(sender); });

    try
    {
        names.Add(L"B");
        // Reached only if Add returns normally, which would mean that the nested change was
        // accepted.
        FAIL() << "reentrant change accepted";
    }
    catch (const Orbilex::Core::ComException& exception)
    {
        EXPECT_EQ(exception.GetResultCode(), Orbilex::Core::E_FAIL);
    }
    // The refusal does not undo the outer change: B stays in the list. The second handler is never
    // called, so what it saw remains empty.
    EXPECT_EQ(ContentsOf(names), (Items{L"A", L"B"}));
    EXPECT_TRUE(secondSaw.empty());
}

TEST_F(ObservableCollectionReentrancy, GuardIsReleasedWhenAHandlerFails)
{
    bool fail = true;
    names.CollectionChanged().Subscribe(
        [&](Names&, const Names::EventArgs&)
        {
            if (fail)
            {
                throw std::runtime_error("handler");
            }
        });
    // A second handler is needed because the refusal applies with several handlers; with a single
    // one the later Move would succeed even if the guard were still held.
    names.CollectionChanged().Subscribe([](Names&, const Names::EventArgs&) {});
    EXPECT_THROW(names.Add(L"B"), std::runtime_error);

    fail = false;
    // B stayed in the list although its notification failed, so swapping the two items gives B, A.
    names.Move(0, 1);
    EXPECT_EQ(ContentsOf(names), (Items{L"B", L"A"}));
}

TEST_F(ObservableCollectionReentrancy, OtherListsMayChangeDuringARaise)
{
    Names followers;
    // Two handlers on this list as well, so a guard shared between lists would refuse the Insert
    // made during the other list's notification.
    followers.CollectionChanged().Subscribe([](Names&, const Names::EventArgs&) {});
    followers.CollectionChanged().Subscribe([](Names&, const Names::EventArgs&) {});
    names.CollectionChanged().Subscribe([&](Names&, const Names::EventArgs& e)
                                        { followers.Insert(0, e.GetNewItems().at(0)); });
    names.CollectionChanged().Subscribe([](Names&, const Names::EventArgs&) {});
    names.Add(L"B");
    EXPECT_EQ(ContentsOf(followers), Items{L"B"});
}

} // namespace
} // namespace Tarvenel::Collections
