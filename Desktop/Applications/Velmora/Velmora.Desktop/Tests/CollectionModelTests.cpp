#include <memory>
#include <string>
#include <vector>

#include <QSignalSpy>
#include <QTest>

#include "Binding/CollectionModel.h"
#include "Tarvenel/ComponentModel/BindableBase.h"
#include "Tests/TestRegistry.h"
#include "Tests/TestSupport.h"

namespace Velmora::Desktop::Testing
{
namespace
{

// A row view model with one property, announced when it changes.
class Row final : public Tarvenel::ComponentModel::BindableBase
{
public:
    explicit Row(int value) : value(value) {}
    int GetValue() const { return value; }
    void SetValue(int newValue) { SetProperty(value, newValue, L"Value"); }

private:
    int value;
};

using RowPointer = std::shared_ptr<Row>;
using Rows = Tarvenel::Collections::ObservableCollection<RowPointer>;
using Model = CollectionModel<RowPointer>;

std::vector<CollectionColumn<RowPointer>> ValueColumns()
{
    return {
        TextColumn<Row>(QStringLiteral("Value"), {L"Value"}, [](const Row& row) { return row.GetValue(); }),
        TextColumn<Row>(QStringLiteral("Twice"), {L"Other"},
                        [](const Row& row) { return 2 * row.GetValue(); })};
}

std::vector<int> ShownValues(const Model& model)
{
    std::vector<int> values;
    for (int row = 0; row < model.rowCount(); ++row)
    {
        values.push_back(model.data(model.index(row, 0), Qt::DisplayRole).toInt());
    }
    return values;
}

RowPointer MakeRow(int value)
{
    return std::make_shared<Row>(value);
}

} // namespace

class CollectionModelTests final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each change of the list becomes the matching row signal, and the model shows the list as it now is.
    void EachChangeBecomesItsRowSignal_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("expectedSignals");
        QTest::addColumn<std::vector<int>>("expectedValues");
        QTest::newRow("append") << 0 << QStringList{"inserted 3-3"} << std::vector<int>{10, 11, 12, 99};
        QTest::newRow("insert at the front")
            << 1 << QStringList{"inserted 0-0"} << std::vector<int>{99, 10, 11, 12};
        QTest::newRow("remove from the middle")
            << 2 << QStringList{"removed 1-1"} << std::vector<int>{10, 12};
        QTest::newRow("move down") << 3 << QStringList{"moved 0 to 3"} << std::vector<int>{11, 12, 10};
        QTest::newRow("move up") << 4 << QStringList{"moved 2 to 0"} << std::vector<int>{12, 10, 11};
        QTest::newRow("replace") << 5 << QStringList{"changed 1,0-1,1"} << std::vector<int>{10, 99, 12};
        QTest::newRow("move onto itself") << 6 << QStringList{} << std::vector<int>{10, 11, 12};
        QTest::newRow("clear") << 7 << QStringList{"reset"} << std::vector<int>{};
        QTest::newRow("insert a run")
            << 8 << QStringList{"inserted 1-2"} << std::vector<int>{10, 98, 99, 11, 12};
        QTest::newRow("remove a run") << 9 << QStringList{"removed 0-1"} << std::vector<int>{12};
        QTest::newRow("remove everything") << 10 << QStringList{"reset"} << std::vector<int>{};
    }

    void EachChangeBecomesItsRowSignal()
    {
        QFETCH(int, change);
        QFETCH(QStringList, expectedSignals);
        QFETCH(std::vector<int>, expectedValues);
        Rows rows(std::vector<RowPointer>{MakeRow(10), MakeRow(11), MakeRow(12)});
        Model model(rows, ValueColumns());
        ModelSignals seen(model);
        switch (change)
        {
        case 0:
            rows.Add(MakeRow(99));
            break;
        case 1:
            rows.Insert(0, MakeRow(99));
            break;
        case 2:
            rows.RemoveAt(1);
            break;
        case 3:
            rows.Move(0, 2);
            break;
        case 4:
            rows.Move(2, 0);
            break;
        case 5:
            rows.SetItem(1, MakeRow(99));
            break;
        case 6:
            rows.Move(1, 1);
            break;
        case 8:
            rows.InsertRange(1, {MakeRow(98), MakeRow(99)});
            break;
        case 9:
            rows.RemoveRange(0, 2);
            break;
        case 10:
            rows.RemoveRange(0, 3);
            break;
        default:
            rows.Clear();
            break;
        }
        QCOMPARE(seen.Take(), expectedSignals);
        QCOMPARE(ShownValues(model), expectedValues);
        for (int row = 0; row < model.rowCount(); ++row)
        {
            QCOMPARE(model.RowOf(model.ItemAt(row)), row);
        }
    }

    // A row that left is in no row; one listed twice is found at its first place, then at the place left.
    void RowOfFollowsRowsThatLeaveOrAreListedTwice()
    {
        const RowPointer twice = MakeRow(7);
        Rows rows(std::vector<RowPointer>{MakeRow(1), twice, MakeRow(2), twice});
        Model model(rows, ValueColumns());
        const RowPointer removed = rows[0];
        rows.RemoveAt(0);
        QCOMPARE(model.RowOf(removed), -1);
        QCOMPARE(model.RowOf(twice), 0);
        rows.RemoveAt(0);
        rows.Insert(0, MakeRow(3));
        QCOMPARE(model.RowOf(twice), 2);
    }

    // Rows coming into an empty list, as after opening a pair, are one reset: the views lay them out once.
    void FillingAnEmptyListResetsTheModel()
    {
        Rows rows;
        Model model(rows, ValueColumns());
        ModelSignals seen(model);
        rows.InsertRange(0, {MakeRow(1), MakeRow(2)});
        QCOMPARE(seen.Take(), QStringList{"reset"});
        QCOMPARE(ShownValues(model), (std::vector<int>{1, 2}));
    }

    // A row that announces a shown property changes its cells once the event loop runs, however often it
    // announced; a property no column shows changes nothing, and a row gone from the list is not followed.
    void RowAnnouncementsChangeTheirCellsOnce()
    {
        Rows rows(std::vector<RowPointer>{MakeRow(1), MakeRow(2), MakeRow(3), MakeRow(4)});
        Model model(rows, ValueColumns());
        ModelSignals seen(model);
        const RowPointer removed = rows[3];
        rows.RemoveAt(3);
        seen.Take();
        rows[2]->SetValue(30);
        rows[1]->SetValue(20);
        rows[2]->SetValue(31);
        rows[0]->RaisePropertyChanged(L"Unshown");
        removed->SetValue(40);
        QCOMPARE(seen.Take(), QStringList{});
        QCoreApplication::processEvents();
        QCOMPARE(seen.Take(), QStringList{"changed 1,0-2,0"});
        QCOMPARE(ShownValues(model), (std::vector<int>{1, 20, 31}));
        rows[0]->RaisePropertyChanged(L"Other");
        QCoreApplication::processEvents();
        QCOMPARE(seen.Take(), QStringList{"changed 0,1-0,1"});
    }

    // While a change is applied the model says so, and the views it informs see a consistent list.
    void ViewsSeeTheListConsistentDuringAChange()
    {
        Rows rows(std::vector<RowPointer>{MakeRow(1), MakeRow(2)});
        Model model(rows, ValueColumns());
        std::vector<std::vector<int>> seenBefore;
        bool wasUpdating = false;
        QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved,
                         [&]
                         {
                             seenBefore.push_back(ShownValues(model));
                             wasUpdating = model.IsUpdating();
                         });
        rows.RemoveAt(0);
        QCOMPARE(seenBefore, (std::vector<std::vector<int>>{{1, 2}}));
        QVERIFY(wasUpdating);
        QVERIFY(!model.IsUpdating());
    }

    // A detached model keeps its last rows and follows neither the list nor its rows.
    void ADetachedModelFollowsNothing()
    {
        Rows rows(std::vector<RowPointer>{MakeRow(1)});
        Model model(rows, ValueColumns());
        ModelSignals seen(model);
        model.Detach();
        rows.Add(MakeRow(2));
        rows[0]->SetValue(5);
        QCoreApplication::processEvents();
        QCOMPARE(seen.Take(), QStringList{});
        QCOMPARE(ShownValues(model), std::vector<int>{5});
    }

    // Lists of plain values (names) work the same way, and a replacement changes the one row.
    void AListOfNamesReplacesOneRow()
    {
        Tarvenel::Collections::ObservableCollection<std::wstring> names(
            std::vector<std::wstring>{L"No Sample", L"Kick", L"Snare"});
        CollectionModel<std::wstring> model(names, {NameColumn(QStringLiteral("Name"))});
        ModelSignals seen(model);
        names.SetItem(2, L"Clap");
        QCOMPARE(seen.Take(), QStringList{"changed 2,0-2,0"});
        QCOMPARE(model.data(model.index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("Clap"));
        QCOMPARE(model.headerData(1, Qt::Vertical, Qt::DisplayRole).toInt(), 1);
    }
};

VELMORA_DESKTOP_TEST(CollectionModelTests);

} // namespace Velmora::Desktop::Testing

#include "CollectionModelTests.moc"
