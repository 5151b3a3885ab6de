#pragma once
// One row of the Places tab's fixed sections (a location, drive, bookmark or "Other" entry, and
// "places-new-group"): an icon, a label cut with an ellipsis, optionally a size text and a usage
// bar; a left press runs its action. Highlighted rows use the selection colour.

#include <QWidget>
#include <functional>
#include <optional>

#include "kit/stroke_icon.h"
#include "kit/turns_texts.h"

namespace tovimar {

class PlaceRow : public QWidget, public TurnsTexts {
public:
    PlaceRow(const QString& id, StrokeIcon icon, const QString& label, std::function<void()> on_press,
             QWidget* parent = nullptr);

    void set_highlighted(bool on);
    void set_muted(bool on);
    // A drive row: the size text after the label and the bar filled to `fill` (0..1).
    void set_usage(const QString& size_text, double fill, bool alarming);
    void set_tag(const QString& tag);
    const QString& label() const { return label_; }
    void turn_texts(const TextTurn& turn) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    StrokeIcon icon_;
    QString label_;
    std::function<void()> on_press_;
    bool highlighted_ = false;
    bool muted_ = false;
    bool hovered_ = false;
    std::optional<double> fill_;
    bool alarming_ = false;
    QString size_text_;
    QString tag_;
};

}  // namespace tovimar
