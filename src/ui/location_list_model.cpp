#include "ui/location_list_model.h"

#include <QPointer>

#include "ui/display_text.h"
#include "ui/window_texts.h"

namespace tellaris {

namespace {

Qt::Alignment ColumnAlignment(int column) {
    switch (column) {
        case 4: case 5: case 7: case 8: case 10: case 11: case 12:
            return Qt::AlignCenter;
        case 9:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

LocationListModel::LocationListModel(LocationList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {
    for (int c = 1; c <= LocationList::ColumnCount; ++c) captions_[c - 1] = QString::fromStdString(DesignTexts().columns[c - 1]);
    // The list outlives the window; a model that is gone must not be called.
    QPointer<LocationListModel> self(this);
    list_.onChange([self](int row, int column) {
        if (!self) return;
        const QModelIndex cell = self->index(row - 1, column == 0 ? 0 : column - 1);
        emit self->dataChanged(cell, cell);
    });
    list_.onReset([self] {
        if (!self) return;
        self->beginResetModel();
        self->endResetModel();
    });
}

int LocationListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_.rowCount(); }

int LocationListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : LocationList::ColumnCount;
}

QVariant LocationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= list_.rowCount()) return {};
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    switch (role) {
        case Qt::DisplayRole:
            return DisplayText(list_.text(row, column));
        case Qt::CheckStateRole:
            if (column == 1) return list_.checked(row) ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(ColumnAlignment(column));
        default:
            return {};
    }
}

bool LocationListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) return false;
    list_.setChecked(index.row() + 1, value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags LocationListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant LocationListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= LocationList::ColumnCount) return {};
    if (role == Qt::DisplayRole) return captions_[section];
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(ColumnAlignment(section + 1));
    return {};
}

void LocationListModel::setCaption(int column, const QString& caption) {
    captions_[column - 1] = caption;
    emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
}

}  // namespace tellaris
