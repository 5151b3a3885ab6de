#pragma once
// The mascot's sprite "pimbox": 46 × 29 px, its ten drawn pieces painted each with its own
// transform and opacity (wings without spread, open lids and raised brows are skipped), in the
// palette's colours. Its click area "pim-hit" is a sibling above it (it reaches beyond the box:
// 4 px above, 2 px below, 5 px in at each side) so that it is not cut by the box.

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "view/model/companion_pose.h"

class QSvgRenderer;

namespace tovimar {

// The ten pieces (and the angry eye discs), loaded once per set of colours.
class MascotArtwork {
public:
    MascotArtwork();
    ~MascotArtwork();
    // The renderer of a piece in the current palette; rebuilt only when the colours changed.
    QSvgRenderer& piece(CompanionPiece piece, bool angry = false);

private:
    void load();
    std::array<std::unique_ptr<QSvgRenderer>, 11> renderers_;
    std::array<QRgb, 6> colours_{};
    bool loaded_ = false;
};

class MascotSprite : public QWidget {
public:
    explicit MascotSprite(QWidget* parent);

    // Places the box for the feet at `feet` (window coordinates) and draws `pose`.
    void show_pose(CompanionPoint feet, const CompanionPose& pose, float bank);
    // A new pose at the same place: a repaint of the box only.
    void repose(const CompanionPose& pose);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MascotArtwork artwork_;
    CompanionPose pose_;
    float bank_ = 0;
    QPointF fraction_;  // the part of a pixel the box is placed beyond its integer position
};

// "pim-hit": a left press stops there and calls `on_click`.
class MascotHitArea : public QWidget {
public:
    explicit MascotHitArea(QWidget* parent);
    void place(CompanionPoint feet);
    std::function<void()> on_click;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace tovimar
