/*
 * Draws the mascot from recoloured SVG pieces and takes the clicks on it. `MascotArtwork` writes
 * palette colours into the SVG text and keeps the parsed renderers until a colour changes.
 * `MascotSprite` stores the last pose, bank and sub-pixel offset, and its paint event renders the
 * visible pieces in a fixed order, each with its own transform and opacity. The sprite lets mouse
 * events through, so presses are taken by the separate `MascotHitArea`, which has to be placed for
 * the same feet.
 */
#include "view/ui/mascot_sprite.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

#include "kit/kit_colors.h"
#include "kit/kit_resources.h"
#include "kit/kit_theme.h"
#include "view/model/companion_bubble.h"

namespace tovimar {
namespace {

constexpr int kBoxWidth = 46;
// The artwork is 470 * 46 / 752 = 28.75 px high; the widget rounds this up to whole pixels.
constexpr int kBoxHeight = 29;
// The view box's 470 units at 46/752 px each, from the top of the box.
constexpr double kArtworkHeight = 470 * kArtworkUnitPx;

QColor blend(const QColor& a, double share_a, const QColor& b) {
    const double share_b = 1 - share_a;
    return QColor::fromRgbF(a.redF() * share_a + b.redF() * share_b,
                            a.greenF() * share_a + b.greenF() * share_b,
                            a.blueF() * share_a + b.blueF() * share_b,
                            a.alphaF() * share_a + b.alphaF() * share_b);
}

// The values index the array that `piece_colours` returns, so both have to keep the same order.
enum Colour { Outline, Wing, Eye, Pupil, Beak, Angry };

// In the order of `Colour`. The angry eye is mixed from the normal eye colour, so it follows the
// light or dark choice made for `eye`.
std::array<QColor, 6> piece_colours() {
    const bool dark = kit_theme().dark;
    const QColor text = palette_qcolor(PaletteToken::Text);
    const QColor eye = dark ? blend(palette_qcolor(PaletteToken::Folder), 0.65, Qt::white)
                            : palette_qcolor(PaletteToken::Raised);
    return {text,
            blend(text, dark ? 0.82 : 0.86, palette_qcolor(PaletteToken::Surface)),
            eye,
            dark ? palette_qcolor(PaletteToken::Bg) : text,
            blend(palette_qcolor(PaletteToken::Folder), 0.55, QColor(0xFF, 0x8A, 0x3D)),
            blend(eye, 0.55, palette_qcolor(PaletteToken::Danger))};
}

struct PieceFile {
    const char* name;
    Colour colour;
};

// By `CompanionPiece`, then the angry eye discs.
constexpr std::array<PieceFile, 11> kFiles{{
    {"wing-left", Wing},
    {"wing-right", Wing},
    {"eyes", Eye},
    {"beak", Beak},
    {"pupils", Pupil},
    {"body", Outline},
    {"lid-left", Outline},
    {"lid-right", Outline},
    {"brow-left", Outline},
    {"brow-right", Outline},
    {"eyes", Angry},
}};

// The drawing takes each piece's transform as its parts about the box centre.
QTransform about_centre(const PieceTransform& t) {
    const Affine m = compose_about_centre(t);
    return QTransform(m.a, m.b, m.c, m.d, m.e, m.f);
}

// Leaves out pieces that would hardly show. Both wings depend on one spread and both brows on one
// value, but each lid has its own, so one can be drawn without the other.
bool visible(CompanionPiece piece, const CompanionPose& p) {
    switch (piece) {
        case CompanionPiece::LeftWing:
        case CompanionPiece::RightWing:
            return p.wing_spread > 0.02f;
        case CompanionPiece::LeftLid:
            return p.left_lid > 0.01f;
        case CompanionPiece::RightLid:
            return p.right_lid > 0.01f;
        case CompanionPiece::LeftBrow:
        case CompanionPiece::RightBrow:
            return p.brows > 0.01f;
        default:
            return true;
    }
}

// Wings, eye discs, beak, pupils, body, lids, brows.
constexpr std::array<CompanionPiece, 10> kDrawOrder{
    CompanionPiece::LeftWing, CompanionPiece::RightWing, CompanionPiece::EyeDiscs,
    CompanionPiece::Beak,     CompanionPiece::Pupils,    CompanionPiece::Body,
    CompanionPiece::LeftLid,  CompanionPiece::RightLid,  CompanionPiece::LeftBrow,
    CompanionPiece::RightBrow};

}  // namespace

MascotArtwork::MascotArtwork() = default;
// Defined here, where QSvgRenderer is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
MascotArtwork::~MascotArtwork() = default;

// Runs before every piece lookup, so a palette change is picked up by the next paint without a
// signal. When the six colours are unchanged it ends at the comparison.
void MascotArtwork::load() {
    ensure_kit_resources();
    const std::array<QColor, 6> colours = piece_colours();
    std::array<QRgb, 6> rgb{};
    for (size_t i = 0; i < colours.size(); ++i) rgb[i] = colours[i].rgba();
    // `loaded_` is needed for the first call, as the zeroed `colours_` is no proof that renderers
    // exist.
    if (loaded_ && rgb == colours_) return;
    colours_ = rgb;
    loaded_ = true;
    for (size_t i = 0; i < kFiles.size(); ++i) {
        QFile file(QStringLiteral(":/mascot/%1.svg").arg(QLatin1String(kFiles[i].name)));
        // A file that can't be opened gives empty data. The renderer is still created, so `piece`
        // has an object to return, but it draws nothing.
        QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const QColor c = colours[kFiles[i].colour];
        // Only this exact text is replaced, so a shape with its fill written in another way keeps
        // its colour. HexRgb carries no alpha, hence the separate opacity: opaque red becomes
        // fill="#ff0000" fill-opacity="1".
        svg.replace("fill=\"#000\"", QStringLiteral("fill=\"%1\" fill-opacity=\"%2\"")
                                         .arg(c.name(QColor::HexRgb))
                                         .arg(c.alphaF())
                                         .toUtf8());
        renderers_[i] = std::make_unique<QSvgRenderer>(svg);
    }
}

QSvgRenderer& MascotArtwork::piece(CompanionPiece piece, bool angry) {
    load();
    // Other pieces use their enum value as the index, so `kFiles` must follow `CompanionPiece`.
    // Index 10 is the same eye drawing in the angry colour; `angry` has no effect on other pieces.
    const size_t index = angry && piece == CompanionPiece::EyeDiscs ? 10 : static_cast<size_t>(piece);
    return *renderers_[index];
}

MascotSprite::MascotSprite(QWidget* parent) : QWidget(parent) {
    setObjectName("pimbox");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kBoxWidth, kBoxHeight);
    hide();
}

void MascotSprite::show_pose(CompanionPoint feet, const CompanionPose& pose, float bank) {
    const CompanionPoint origin = companion_sprite_origin(feet);
    // Rounds down, not towards zero, to keep the fraction between 0 and 1. An origin of -0.25
    // gives pixel -1 and fraction 0.75; a plain cast would give 0 and -0.25 and shift the drawing
    // out of the box to the left.
    const QPoint at(static_cast<int>(std::floor(origin.x)), static_cast<int>(std::floor(origin.y)));
    const QPointF fraction(origin.x - at.x(), origin.y - at.y());
    // A refresh that changes nothing of the bird paints nothing.
    if (isVisible() && pos() == at && fraction == fraction_ && bank == bank_ && pose == pose_) return;
    fraction_ = fraction;
    bank_ = bank;
    pose_ = pose;
    if (pos() != at) move(at);
    if (!isVisible()) show();
    update();
}

void MascotSprite::repose(const CompanionPose& pose) {
    if (pose == pose_) return;
    pose_ = pose;
    update();
}

void MascotSprite::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(fraction_);
    // `setTransform` below replaces the whole transform, so each piece is combined with this base.
    // That keeps the sub-pixel shift and stops one piece's transform from carrying over to the
    // next.
    const QTransform base = painter.transform();
    // The exact height of 28.75, not the widget's 29, so that the artwork isn't stretched.
    const QRectF box(0, 0, kBoxWidth, kArtworkHeight);
    for (CompanionPiece piece : kDrawOrder) {
        if (!visible(piece, pose_)) continue;
        const bool wing = piece == CompanionPiece::LeftWing || piece == CompanionPiece::RightWing;
        // Wings fade in as they spread: a pose opacity of 0.8 with a spread of 0.5 draws them at
        // 0.4.
        painter.setOpacity(pose_.opacity * (wing ? pose_.wing_spread : 1.0f));
        painter.setTransform(
            about_centre(decompose_about_centre(piece_transform(piece, pose_, bank_))) * base);
        artwork_.piece(piece, pose_.angry).render(&painter, box);
    }
}

MascotHitArea::MascotHitArea(QWidget* parent) : QWidget(parent) {
    setObjectName("pim-hit");
    setCursor(Qt::PointingHandCursor);
    hide();
}

// Rounds down as the sprite does, so the two move in step. For an origin of (100.7, 50.2) the area
// starts at (105, 46) and is 36 by 35 px.
void MascotHitArea::place(CompanionPoint feet) {
    const CompanionPoint origin = companion_sprite_origin(feet);
    setGeometry(static_cast<int>(std::floor(origin.x)) + 5, static_cast<int>(std::floor(origin.y)) - 4,
                kBoxWidth - 10, kBoxHeight + 6);
}

void MascotHitArea::mousePressEvent(QMouseEvent* event) {
    // Accepted for every button, so that a right press doesn't go on to the parent either.
    event->accept();
    if (event->button() == Qt::LeftButton && on_click) on_click();
}

}  // namespace tovimar
