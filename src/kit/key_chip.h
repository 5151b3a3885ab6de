#pragma once
// A key cap: 20 px high, at least 20 px wide, 5 px either side of the label, monospace 11 px.

#include <QColor>
#include <QWidget>

namespace tovimar {

class KeyChip : public QWidget {
    Q_OBJECT

public:
    KeyChip(const QString& label, const QString& mono_family, QWidget* parent = nullptr);

    void set_colors(QColor background, QColor border, QColor text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    QColor background_;
    QColor border_;
    QColor text_;
};

}  // namespace tovimar
