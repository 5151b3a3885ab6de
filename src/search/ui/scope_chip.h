#pragma once
// A scope choice of the search popup ("ss-all", "ss-drive", "ss-folder"): its label over small
// monospace hint lines. Selected, it and its hints take the accent colour; disabled, it is drawn
// at 45 % opacity and takes no clicks.

#include <QWidget>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace tovimar {

class ScopeChip : public QWidget {
    Q_OBJECT

public:
    ScopeChip(const QString& id, const QString& label, QWidget* parent = nullptr);

    void set_state(const std::vector<QString>& hints, bool selected, bool enabled);

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QVBoxLayout* column_;
    QLabel* label_;
    std::vector<QString> hints_;
    std::vector<QWidget*> lines_;
    bool selected_ = false;
};

}  // namespace tovimar
