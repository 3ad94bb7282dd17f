/*
 * Checks how a location list turns cells into text, keeps configuration texts apart from the cells
 * of a run, and tells its listeners of changes. Rows count from 1, and a listener stays active for
 * as long as the Subscription object it got is alive and not reset. The last test checks that such
 * objects may be reset in the middle of a notification and may live longer than the list.
 */
#include "core/location_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tellaris {
namespace {

TEST(CellText, EachKindHasTheTextTheListShows) {
    struct Case {
        Cell cell;
        const char* text;
    };
    // A code is padded to three digits and a longer one is kept whole. A clock cell adds 2000 to
    // its year byte, 26 giving 2026 and 7 giving 2007, and does not check the other fields.
    const Case cases[] = {
        {Cell{}, ""},
        {Cell::number(1540), "1540"},
        {Cell::number(0), "0"},
        {Cell::code(7), "007"},
        {Cell::code(65535), "65535"},
        {Cell::clock(18, 12, 26, 9, 5), "18-12-2026  09:05"},
        {Cell::clock(255, 0, 7, 23, 59), "255-00-2007  23:59"},  // bytes that are no date stay as sent
        {Cell::of(Cell::Kind::Try), "Try"},
        {Cell::of(Cell::Kind::Ok), "OK"},
        {Cell::of(Cell::Kind::Dash), "-"},
        {Cell::of(Cell::Kind::Damaged), "?"},
        {Cell::of(Cell::Kind::NoReply), "??"},
        {Cell::of(Cell::Kind::NotApplicable), "nvt"},
        {Cell::sizeMismatch(10), "[S10]"},
        {Cell::of(Cell::Kind::Failed), "FAILED"},
        {Cell::of(Cell::Kind::Fout), "FOUT"},
    };
    for (const Case& c : cases) EXPECT_EQ(CellText(c.cell), c.text);
}

TEST(LocationListTest, TextsOfTheConfigurationAndCellsOfTheRunLiveInTheirOwnColumns) {
    LocationList list;
    const int row = list.addRow("Hall Northgate [7]");
    list.setText(row, Column::IpNumber, "10.0.0.1");
    list.set(row, Column::LocCode, Cell::code(7));
    EXPECT_EQ(list.text(row, Column::Name), "Hall Northgate [7]");
    EXPECT_EQ(list.text(row, Column::IpNumber), "10.0.0.1");
    EXPECT_EQ(list.text(row, Column::LocCode), "007");
    // Each column takes one kind of content: a text in a run column or a cell in a configuration
    // column throws and is not silently dropped.
    EXPECT_THROW(list.setText(row, Column::LocCode, "007"), std::out_of_range);
    EXPECT_THROW(list.set(row, Column::Port, Cell::number(1)), std::out_of_range);
    // The list has one row, so row 2 is out of range.
    EXPECT_THROW(list.cell(2, Column::Stap), std::out_of_range);
    // LocCode lies between Connect and Stap, so its cell is emptied; the IP number, a
    // configuration text, has to survive the clearing.
    list.clearColumns(row, Column::Connect, Column::Stap);
    EXPECT_TRUE(list.cell(row, Column::LocCode).empty());
    EXPECT_EQ(list.text(row, Column::IpNumber), "10.0.0.1");
}

TEST(LocationListTest, AListenerIsCalledForChangesOnlyAndUntilItsSubscriptionEnds) {
    LocationList list;
    list.addRow("A");
    std::vector<std::pair<int, Column>> seen;
    {
        // The subscription must be kept in a variable. It ends with this block, so the change to 4
        // further down is not recorded and seen keeps two entries.
        const Subscription watch = list.onChange([&](int row, Column column) { seen.emplace_back(row, column); });
        list.set(1, Column::Stap, Cell::number(3));
        list.set(1, Column::Stap, Cell::number(3));  // unchanged: no call
        list.setChecked(1, true);
    }
    list.set(1, Column::Stap, Cell::number(4));
    EXPECT_EQ(seen, (std::vector<std::pair<int, Column>>{{1, Column::Stap}, {1, Column::CheckBox}}));
}

TEST(LocationListTest, ASubscriptionMayEndWhileTheListenersRunAndMayOutliveTheList) {
    // Both are declared outside the list's block so that they are still there when the list is
    // destroyed.
    std::optional<Subscription> first;
    Subscription second;
    int firstCalls = 0, secondCalls = 0;
    {
        LocationList list;
        list.addRow("A");
        // This listener runs before the second one, which it cancels during the first
        // notification. Two changes therefore give firstCalls 2 and secondCalls 0.
        first = list.onChange([&](int, Column) {
            ++firstCalls;
            second.reset();  // the next listener is not called any more, not even now
        });
        second = list.onChange([&](int, Column) { ++secondCalls; });
        list.setChecked(1, true);
        list.setChecked(1, false);
        EXPECT_EQ(firstCalls, 2);
        EXPECT_EQ(secondCalls, 0);
        // Adding a row and clearing the list each count as one reset, which makes 2.
        int resets = 0;
        const Subscription watch = list.onReset([&] { ++resets; });
        list.addRow("B");
        list.clear();
        EXPECT_EQ(resets, 2);
    }
    first.reset();  // the list is gone: nothing to cancel
    EXPECT_EQ(firstCalls, 2);
}

}  // namespace
}  // namespace tellaris
