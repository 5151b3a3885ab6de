#pragma once
// The dimming layer every overlay sits on, and the card (panel) on it. The layer covers its
// parent and swallows every press and wheel turn; only a left press outside the panel reaches
// the overlay, as `pressed_outside`. The panel stops presses, so they never close it.

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

#include "settings/shadows.h"

namespace tovimar {

// How far the panel's shadow reaches past its edges, in px.
inline constexpr int kOverlayShadowMargin = 80;

// The shadow `layers` of a panel of `panel` size, `kOverlayShadowMargin` bigger on every side.
// Made once per size and layers, then taken from the pixmap cache.
QPixmap overlay_shadow(QSize panel, int radius, const std::vector<ShadowLayer>& layers);

// Takes every press, release, double click and wheel turn, so none reaches what lies beneath.
class MouseSink : public QWidget {
public:
    explicit MouseSink(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

class OverlayPanel : public MouseSink {
    Q_OBJECT

public:
    OverlayPanel(const QString& id, int radius, QWidget* parent = nullptr);

    int radius() const { return radius_; }
    // Fixed colours, for a panel whose owner repaints them on a theme change. Unset, the panel
    // keeps the palette's `raised` and `border` of the moment.
    void set_colors(QColor background, QColor border);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int radius_;
    bool own_colors_ = false;
    QColor background_;
    QColor border_;
};

class OverlayLayer : public MouseSink {
    Q_OBJECT

public:
    enum class Placement { centred, top, bottom };

    OverlayLayer(const QString& id, Placement placement, QWidget* parent);

    // The layer's only child; placed centred (or at the top, 72 px down, or at the bottom, 40 px
    // up) plus `offset`.
    void set_panel(OverlayPanel* panel);
    OverlayPanel* panel() const { return panel_; }
    void set_offset(QPointF offset);
    void set_scrim(QColor scrim);
    // The panel's shadow; none set: the palette's large shadow.
    void set_shadow(std::vector<ShadowLayer> layers);

signals:
    void pressed_outside();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void place_panel();
    std::vector<ShadowLayer> shadow_layers() const;
    // Draws the shadow's old and new places again when the panel has moved, changed size, or
    // been shown or hidden, and where it stands when the palette gave it other layers.
    void follow_panel();

    Placement placement_;
    OverlayPanel* panel_ = nullptr;
    QRect panel_drawn_at_;  // where the shown panel was when its shadow was last asked for
    QPointF offset_;
    QColor scrim_{0, 0, 0, 110};
    std::optional<std::vector<ShadowLayer>> shadow_;
    std::vector<ShadowLayer> shadow_drawn_;  // the layers last painted
};

}  // namespace tovimar
