#pragma once

#include <QAbstractTableModel>
#include <array>
#include <functional>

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

    // Runs fill, which fills the list, and shows the rows it adds in one reset at its end instead of one
    // a row: at 1000 rows the views would take them in a thousand times. Until then the views keep the
    // rows they know, also where a message box lets them paint.
    void fillAtOnce(const std::function<void()>& fill);

private:
    void endFill();

    LocationList& list_;
    bool filling_ = false;
    int knownRows_ = 0;  // while filling: the rows the views know
    bool rowsAdded_ = false;
    std::array<QString, ColumnCount> captions_;
    Subscription changes_;
    Subscription resets_;
};

}  // namespace tellaris
