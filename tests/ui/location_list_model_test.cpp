/*
 * Checks a Qt item model laid over a LocationList, where model rows and columns count from 0 and
 * the list's rows from 1. The tests write on one side and read on the other: list changes must
 * arrive as model signals, and a check set through the model, or through a sorting proxy above it,
 * must land on the right location. The last tests cover resets, a list that outlives its model,
 * and fills shown in one step.
 */
#include <gtest/gtest.h>

#include <QSortFilterProxyModel>

#include "ui/location_list_model.h"
#include "ui/qt_widgets_app.h"

namespace tellaris {
namespace {

class LocationListModelTest : public ::testing::Test {
protected:
    // Both members exist before this runs, so the rows are added under an attached model, and the
    // tests' row count of 3 depends on the model following them.
    void SetUp() override {
        test::EnsureWidgetsApp();
        // \xfc is ü in a single-byte encoding, and the escape ends there because the h after it is
        // no hex digit; the model has to hand it out as Unicode.
        for (const char* name : {"Harbour West [101]", "Airport [102]", "M\xfchlenweg [103]"}) list.addRow(name);
        list.setText(1, Column::IpNumber, "127.0.0.1");
        list.setText(1, Column::Port, "4001");
    }
    LocationList list;
    // Must stay below list: members are destroyed in reverse order, so the model goes before the
    // list it refers to.
    LocationListModel model{list};
};

TEST_F(LocationListModelTest, RowKIsLocationKWithItsTextsAndCheckBox) {
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 14);
    EXPECT_EQ(model.index(0, 0).data().toString(), "Harbour West [101]");
    EXPECT_EQ(model.index(0, 1).data().toString(), "127.0.0.1");
    EXPECT_EQ(model.index(0, 2).data().toString(), "4001");
    EXPECT_EQ(model.index(2, 0).data().toString(), QString::fromUtf8("Mühlenweg [103]"));
    EXPECT_EQ(model.index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_FALSE(model.index(0, 1).data(Qt::CheckStateRole).isValid());
    EXPECT_TRUE(model.flags(model.index(1, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(1, 3)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
    EXPECT_EQ(model.headerData(13, Qt::Horizontal, Qt::DisplayRole).toString(), "Stap");
}

TEST_F(LocationListModelTest, ColumnsAlignAsDesigned) {
    auto alignment = [this](int column) {
        return model.index(0, column - 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    EXPECT_EQ(alignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(alignment(4) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(alignment(6) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(alignment(9) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(alignment(12) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(alignment(13) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(LocationListModelTest, CoreChangesReachTheViewAndChecksReachTheCore) {
    std::vector<std::pair<int, int>> changed;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& a, const QModelIndex&) { changed.emplace_back(a.row(), a.column()); });
    list.set(2, Column::TotalOK, Cell::of(Cell::Kind::Ok));
    list.setChecked(2, true);
    // List row 2 is model row 1. The text change comes first, in model column 11, then the check,
    // which belongs to column 0.
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{1, 11}, {1, 0}}));
    EXPECT_EQ(model.index(1, 11).data().toString(), "OK");
    EXPECT_TRUE(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(list.checked(3));
    EXPECT_FALSE(model.setData(model.index(2, 4), Qt::Checked, Qt::CheckStateRole));
}

TEST_F(LocationListModelTest, SortedViewChecksTheLocationOfTheRowShown) {
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(proxy.index(0, 0).data().toString(), "Airport [102]");
    proxy.setData(proxy.index(0, 0), Qt::Checked, Qt::CheckStateRole);
    // View row 0 is the Airport, list row 2; passing the view's row number straight through would
    // have checked location 1.
    EXPECT_FALSE(list.checked(1));
    EXPECT_TRUE(list.checked(2));
}

TEST_F(LocationListModelTest, RefillingTheListResetsTheModel) {
    list.clear();
    EXPECT_EQ(model.rowCount(), 0);
    // Row 0 no longer exists, so index() gives an invalid index, whose data is an invalid variant.
    EXPECT_FALSE(model.index(0, 0).data().isValid());
    list.addRow("Only [9]");
    EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(LocationListModelTest, AModelThatIsGoneIsNoLongerCalled) {
    LocationList longLived;
    longLived.addRow("a");
    { LocationListModel shortLived(longLived); }
    longLived.set(1, Column::Connect, Cell::of(Cell::Kind::Try));  // would reach a dead model
    longLived.addRow("b");
    EXPECT_EQ(longLived.rowCount(), 2);
}

// A fill from the start shows its rows in one reset at its end; until then the views see the rows
// cleared and none of the new ones, also where they paint in between.
TEST_F(LocationListModelTest, AFillShowsItsRowsInOneResetAtItsEnd) {
    int resets = 0, changes = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    model.fillAtOnce([&] {
        list.clear();
        EXPECT_EQ(model.rowCount(), 0) << "the clearing reaches the views at once";
        for (int k = 1; k <= 5; ++k) list.setChecked(list.addRow("Row " + std::to_string(k)), true);
        EXPECT_EQ(model.rowCount(), 0);
    });
    // One reset comes from clear() and one from the end of the fill. The five setChecked calls
    // inside it send no dataChanged.
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.index(4, 0).data().toString(), "Row 5");
    EXPECT_EQ(model.index(4, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    list.addRow("Row 6");
    EXPECT_EQ(model.rowCount(), 6) << "after the fill each row shows at once again";
}

}  // namespace
}  // namespace tellaris
