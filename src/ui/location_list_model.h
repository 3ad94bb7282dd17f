#pragma once

#include <QAbstractTableModel>
#include <array>

#include "core/location_list.h"

namespace tellaris {

// Shows the core's location list to Qt views: model row r is Location r + 1, model column c is
// list column c + 1, the check box sits in the first column. The core stays the owner of the data.
class LocationListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LocationListModel(LocationList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setCaption(Column column, const QString& caption);

private:
    LocationList& list_;
    std::array<QString, ColumnCount> captions_;
    Subscription changes_;
    Subscription resets_;
};

}  // namespace tellaris
