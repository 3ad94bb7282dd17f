/*
 * Presents the core's 1-based location list to Qt views as a 0-based table and writes check box
 * clicks back to it. Reads go straight to the list; only the captions are kept here. The list's
 * change and reset notices become dataChanged and model resets. During fillAtOnce, filling_ and
 * knownRows_ hold the row count the views see steady while rowsAdded_ notes that one reset is owed
 * at the end.
 */
#include "ui/location_list_model.h"

#include "ui/display_text.h"
#include "ui/window_texts.h"

namespace tellaris {

namespace {

Qt::Alignment ColumnAlignment(Column column) {
    switch (column) {
        case Column::Connect:
        case Column::LocCode:
        case Column::SetDateTime:
        case Column::MemSize:
        case Column::DF:
        case Column::MA:
        case Column::TotalOK: return Qt::AlignCenter;
        case Column::BufCnt: return Qt::AlignRight | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Model column c is list column c + 1.
Column ListColumn(int modelColumn) { return ColumnAt(modelColumn + 1); }

}  // namespace

LocationListModel::LocationListModel(LocationList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {
    for (int c = 1; c <= ColumnCount; ++c) captions_[c - 1] = QString::fromStdString(DesignTexts().columns[c - 1]);
    // The list outlives the window; the subscriptions end with the model.
    changes_ = list_.onChange([this](int row, Column column) {
        // While filling, rowCount() stops at knownRows_, so index() would give an invalid index
        // for such a row.
        if (filling_ && row > knownRows_) return;  // a row the end of the fill shows
        // The check box has no section of its own: its changes repaint the first column, model
        // column 0.
        const QModelIndex cell = index(row - 1, column == Column::CheckBox ? 0 : ColumnNumber(column) - 1);
        emit dataChanged(cell, cell);
    });
    resets_ = list_.onReset([this] {
        // Only growth is put off. A list that is emptied during a fill resets the views at once
        // and brings knownRows_ to 0, so the rows added after it count as new.
        if (filling_ && list_.rowCount() > knownRows_) {
            rowsAdded_ = true;
            return;
        }
        beginResetModel();
        knownRows_ = list_.rowCount();
        endResetModel();
    });
}

void LocationListModel::fillAtOnce(const std::function<void()>& fill) {
    filling_ = true;
    rowsAdded_ = false;
    knownRows_ = list_.rowCount();
    try {
        fill();
    } catch (...) {
        // A fill that throws must end too, or rowCount() would stay at knownRows_ for good.
        endFill();
        throw;
    }
    endFill();
}

void LocationListModel::endFill() {
    if (!rowsAdded_) {
        filling_ = false;
        return;
    }
    beginResetModel();
    // Cleared between begin and end of the reset, so that rowCount() changes from knownRows_ to
    // the list's count only while the views expect it.
    filling_ = false;
    endResetModel();
}

int LocationListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return filling_ ? knownRows_ : list_.rowCount();
}

int LocationListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant LocationListModel::data(const QModelIndex& index, int role) const {
    // Checked against the list itself, not rowCount(): while filling, the two can differ.
    if (!index.isValid() || index.row() >= list_.rowCount()) return {};
    const int row = index.row() + 1;
    const Column column = ListColumn(index.column());
    switch (role) {
        case Qt::DisplayRole: return DisplayText(list_.text(row, column));
        case Qt::CheckStateRole:
            if (column == Column::Name) return list_.checked(row) ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::TextAlignmentRole: return QVariant::fromValue(ColumnAlignment(column));
        default: return {};
    }
}

bool LocationListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) return false;
    // Anything but Checked, a partial check included, unchecks the row. dataChanged is not emitted
    // here but in the onChange handler.
    list_.setChecked(index.row() + 1, value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags LocationListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (ListColumn(index.column()) == Column::Name) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant LocationListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return captions_[section];
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(ColumnAlignment(ListColumn(section)));
    return {};
}

void LocationListModel::setCaption(Column column, const QString& caption) {
    const int section = ColumnNumber(column) - 1;
    captions_[section] = caption;
    emit headerDataChanged(Qt::Horizontal, section, section);
}

}  // namespace tellaris
