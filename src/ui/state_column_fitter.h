#pragma once

#include <QObject>
#include <QTimer>

class QTreeView;

namespace tellaris {

class RowStateModel;

// Keeps the state column as narrow as its symbol until a row says why it failed, then as wide as the
// longest reason, up to widestColumn (the tooltip has the whole text).
class StateColumnFitter : public QObject {
    Q_OBJECT
public:
    StateColumnFitter(QTreeView& view, const RowStateModel& states, int widestColumn);

    // The width the reasons the rows give now need.
    void fit();

private:
    QTreeView& view_;
    const RowStateModel& states_;
    int column_;
    int narrow_;
    int widestColumn_;
    QTimer soon_;
};

}  // namespace tellaris
