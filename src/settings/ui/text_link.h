#pragma once
// A text that acts on a left press (the "Edit", "reset" and back links of the settings pages),
// in the colour of its `kitRole`, with the pointing hand.

#include <QLabel>

namespace tovimar {

class TextLink : public QLabel {
    Q_OBJECT

public:
    TextLink(const QString& id, const QString& text, qreal px, const char* role,
             QWidget* parent = nullptr);

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace tovimar
