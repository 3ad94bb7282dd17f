#pragma once

#include <QHeaderView>

namespace tellaris {

// Column headers whose caption does not fit its width end in "…" instead of being cut off (on both
// sides when centred); the full caption is then the header's tooltip.
class ElidingHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit ElidingHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The caption of a section as it is drawn at its present width.
    QString shownText(int logicalIndex) const;
    // The whole caption when it is shortened; empty when it fits.
    QString toolTipFor(int logicalIndex) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    bool viewportEvent(QEvent* event) override;

private:
    QString captionOf(int logicalIndex) const;
};

}  // namespace tellaris
