/*
 * Turns an icon name and a colour into a pixmap by way of SVG text. icon_body picks the drawing's
 * elements, stroke_icon_document wraps them in a root element that carries the shared stroke
 * attributes, and render_icon_text puts in the colour and rasterises the result. stroke_icon runs
 * the whole chain, with the icon style applied between building the text and drawing it, and keeps
 * the pixmaps in a cache. The other functions build or draw afresh on each call.
 */
#include "kit/stroke_icon.h"

#include <QByteArray>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <string>

#include "kit/stroke_icon_text.h"
#include "ops/icon_style.h"

namespace tovimar {
namespace {

// Returns only the inner elements, in a 24-unit square whose y axis points down. They inherit
// stroke, width, caps and joins from the root element, and since its fill is none, a shape never
// hides what lies behind it. Attributes use single quotes so that the C++ literals need no
// escapes. The pointers refer to string literals and stay valid for the whole run.
const char* icon_body(StrokeIcon icon) {
    switch (icon) {
        // Capital letters are absolute and small ones relative: the shaft runs from 12,19 up to
        // 12,5, and the head goes 5,12 to 12,5 to 19,12.
        case StrokeIcon::arrow_up:
            return "<path d='M12 19V5M5 12l7-7 7 7'/>";
        case StrokeIcon::chevron_down:
            return "<path d='M6 9l6 6 6-6'/>";
        case StrokeIcon::chevron_left:
            return "<path d='M15 6l-6 6 6 6'/>";
        case StrokeIcon::chevron_right:
            return "<path d='M9 6l6 6-6 6'/>";
        case StrokeIcon::chevron_up:
            return "<path d='M6 15l6-6 6 6'/>";
        // The stem branches at y 9 and y 17 and stops at x 9, one unit short of the folders. The
        // second folder is the first one moved 8 units down.
        case StrokeIcon::folder_tree:
            return "<path d='M4 4v13h5M4 9h5'/>"
                   "<path d='M10 6h3l1 1.5h5v4h-9z'/><path d='M10 14h3l1 1.5h5v4h-9z'/>";
        // A stroke of length .01 with round caps shows as a dot as wide as the pen. Other icons
        // draw their dots in the same way.
        case StrokeIcon::bullet_list:
            return "<path d='M9 6h11M9 12h11M9 18h11'/>"
                   "<path d='M4.5 6h.01M4.5 12h.01M4.5 18h.01'/>";
        case StrokeIcon::three_lines:
            return "<path d='M4 6h16M4 12h16M4 18h16'/>";
        // The handle ends at 15.8,15.8, about 6.8 from the centre of the lens, so it just meets
        // the ring of radius 6.5.
        case StrokeIcon::magnifier:
            return "<circle cx='11' cy='11' r='6.5'/><path d='M20 20l-4.2-4.2'/>";
        case StrokeIcon::funnel:
            return "<path d='M4 5h16l-6 7.5V19l-4 1.5v-8z'/>";
        // Adjacent literals are joined without a separator, so the space before the break matters:
        // without it "1.5" and "0" would merge into "1.50" and the arc would lose an argument.
        case StrokeIcon::new_folder:
            return "<path d='M3 6.5A1.5 1.5 0 0 1 4.5 5H9l2 2.5h8.5A1.5 1.5 0 0 1 21 9v9.5A1.5 1.5 "
                   "0 0 1 19.5 20h-15A1.5 1.5 0 0 1 3 18.5z'/><path d='M12 11v6M9 14h6'/>";
        // The outline is the one of the shield case; a change to one needs the same change in the
        // other to keep them alike.
        case StrokeIcon::run_as_admin:
            return "<path d='M12 3l7 3v5.5c0 4.2-3 7.6-7 9.5-4-1.9-7-5.3-7-9.5V6z'/>"
                   "<path d='M9 12l2 2 4-4'/>";
        case StrokeIcon::plus:
            return "<path d='M12 5v14M5 12h14'/>";
        // The arc starts at 3.5,12 and ends at 6,6. Its flags 1 0 choose the long way round,
        // counter-clockwise, which leaves the gap at the upper left for the arrow head.
        case StrokeIcon::history:
            return "<path d='M3.5 12a8.5 8.5 0 1 0 2.5-6'/><path d='M3.5 3.5V8H8'/>"
                   "<path d='M12 7.5V12l3 2'/>";
        // The circles aren't filled: at radius 1 a 1.75 wide stroke covers radii 0.125 to 1.875,
        // so each looks like a solid dot.
        case StrokeIcon::grip:
            return "<circle cx='9' cy='6' r='1'/><circle cx='15' cy='6' r='1'/>"
                   "<circle cx='9' cy='12' r='1'/><circle cx='15' cy='12' r='1'/>"
                   "<circle cx='9' cy='18' r='1'/><circle cx='15' cy='18' r='1'/>";
        case StrokeIcon::pencil:
            return "<path d='M4 20l4-1 10.5-10.5a2.1 2.1 0 0 0-3-3L5 16z'/><path d='M13.5 6.5l3 3'/>";
        case StrokeIcon::cross:
            return "<path d='M6 6l12 12M18 6L6 18'/>";
        case StrokeIcon::pin:
            return "<path d='M9 4h6l-1 5 3 3v2H7v-2l3-3z'/><path d='M12 14v6'/>";
        case StrokeIcon::check:
            return "<path d='M5 12.5l4.5 4.5L19 7.5'/>";
        case StrokeIcon::warning:
            return "<path d='M12 4L2.5 20h19z'/><path d='M12 10v4.5M12 17.5h.01'/>";
        case StrokeIcon::trash:
            return "<path d='M4 7h16M10 11v6M14 11v6M6 7l1 13h10l1-13M9 7V4h6v3'/>";
        case StrokeIcon::logo:
            return "<circle cx='12' cy='12' r='9'/><path d='M8 8.5h8M12 8.5v8'/>";
        // No space is needed where the literal breaks here, because the next one begins with a
        // command letter, which ends the number before it.
        case StrokeIcon::sun:
            return "<circle cx='12' cy='12' r='4'/><path d='M12 2.5v2M12 19.5v2M4.6 4.6l1.4 1.4"
                   "M18 18l1.4 1.4M2.5 12h2M19.5 12h2M4.6 19.4L6 18M18 6l1.4-1.4'/>";
        // Each track is broken where its knob sits: the upper one pauses from 14 to 18 for a
        // circle of radius 2 at 16. An unbroken line would show through the unfilled knob.
        case StrokeIcon::sliders:
            return "<path d='M4 7h10M18 7h2M4 17h4M12 17h8'/>"
                   "<circle cx='16' cy='7' r='2'/><circle cx='10' cy='17' r='2'/>";
        case StrokeIcon::minimize:
            return "<path d='M6 12h12'/>";
        case StrokeIcon::maximize:
            return "<rect x='6' y='6' width='12' height='12' rx='1'/>";
        case StrokeIcon::panel_left:
            return "<rect x='4' y='4' width='16' height='16' rx='2'/><path d='M9 4v16'/>";
        case StrokeIcon::panel_bottom:
            return "<rect x='4' y='4' width='16' height='16' rx='2'/><path d='M4 15h16'/>";
        case StrokeIcon::panel_right:
            return "<rect x='4' y='4' width='16' height='16' rx='2'/><path d='M15 4v16'/>";
        // The box runs from 18,14 round the bottom and left to 10,6, leaving its upper right
        // corner open for the arrow to pass through.
        case StrokeIcon::open_external:
            return "<path d='M14 4h6v6M20 4l-9 9'/><path d='M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 "
                   "1-1-1V7a1 "
                   "1 0 0 1 1-1h5'/>";
        // S mirrors the previous control point. At 12,5.5 that gives a smooth lid; at 21.5,12 the
        // control point lies on the end point itself, so the corner stays sharp.
        case StrokeIcon::eye:
            return "<path d='M2.5 12S6 5.5 12 5.5 21.5 12 21.5 12 18 18.5 12 18.5 2.5 12 2.5 12z'/>"
                   "<circle cx='12' cy='12' r='3'/>";
        case StrokeIcon::hard_drive:
            return "<path d='M3 13l2.5-7h13L21 13v5H3z'/><path d='M3 13h18M7 16h.01M10 16h.01'/>";
        case StrokeIcon::server:
            return "<rect x='4' y='4' width='16' height='7' rx='1.5'/>"
                   "<rect x='4' y='13' width='16' height='7' rx='1.5'/>"
                   "<path d='M8 7.5h.01M8 16.5h.01'/>";
        // The lines are 16, 10 and 4 long and start at 4, 7 and 10, which keeps all three centred
        // on x 12.
        case StrokeIcon::sort_lines:
            return "<path d='M4 6h16M7 12h10M10 18h4'/>";
        // The path's own stroke-width wins over the inherited 1.75, so these dots are 2.5 across.
        case StrokeIcon::dots:
            return "<path d='M6 12h.01M12 12h.01M18 12h.01' stroke-width='2.5'/>";
        case StrokeIcon::monitor:
            return "<rect x='3' y='4' width='18' height='12' rx='1.5'/><path d='M12 16v4M8 20h8'/>";
        case StrokeIcon::house:
            return "<path d='M4 11l8-7 8 7'/><path d='M6 9.5V20h12V9.5'/><path d='M10 20v-5h4v5'/>";
        case StrokeIcon::download_tray:
            return "<path d='M12 4v10M8 10l4 4 4-4'/><path d='M4 15v3.5A1.5 1.5 0 0 0 5.5 "
                   "20h13a1.5 1.5 0 0 0 "
                   "1.5-1.5V15'/>";
        case StrokeIcon::document:
            return "<path d='M6 3h8l4 4v14H6z'/><path d='M14 3v4h4'/><path d='M9 11h6M9 14h6M9 "
                   "17h4'/>";
        case StrokeIcon::picture:
            return "<rect x='3' y='5' width='18' height='14' rx='1.5'/><circle cx='8.5' cy='10' "
                   "r='1.5'/>"
                   "<path d='M3 17l5-4 4 3 3-2 6 4'/>";
        // Each head has radius 2.5 and its centre 2.5 left of its stem, at 6.5 for the stem at 9
        // and 17.5 for the one at 20, so the stems touch the heads' right edges.
        case StrokeIcon::music:
            return "<path d='M9 17V5l11-2v12'/><circle cx='6.5' cy='17' r='2.5'/><circle cx='17.5' "
                   "cy='15' r='2.5'/>";
        // The same outline as in new_folder, without the plus.
        case StrokeIcon::folder:
            return "<path d='M3 6.5A1.5 1.5 0 0 1 4.5 5H9l2 2.5h8.5A1.5 1.5 0 0 1 21 9v9.5A1.5 1.5 "
                   "0 0 1 19.5 20h-15A1.5 1.5 0 0 1 3 18.5z'/>";
        case StrokeIcon::arrow_left:
            return "<path d='M19 12H5M12 5l-7 7 7 7'/>";
        case StrokeIcon::arrow_right:
            return "<path d='M5 12h14M12 5l7 7-7 7'/>";
        case StrokeIcon::refresh:
            return "<path d='M20 11a8 8 0 1 0-2.3 5.7'/><path d='M20 4v7h-7'/>";
        case StrokeIcon::scissors:
            return "<circle cx='6' cy='7' r='2.5'/><circle cx='6' cy='17' r='2.5'/>"
                   "<path d='M8.2 8.3L20 18M8.2 15.7L20 6'/>";
        // The rear sheet is an open path that stops at 5,15 and 15,5. A full rectangle would show
        // through the front sheet.
        case StrokeIcon::two_sheets:
            return "<rect x='9' y='9' width='11' height='11' rx='1.5'/>"
                   "<path d='M5 15H4.5A1.5 1.5 0 0 1 3 13.5v-9A1.5 1.5 0 0 1 4.5 3h9A1.5 1.5 0 0 1 15 "
                   "4.5V5'/>";
        // The board's outline begins at x 9 and ends at x 15, exactly the gap that the 6 wide clip
        // fills.
        case StrokeIcon::clipboard:
            return "<path d='M9 4.5H6.5A1.5 1.5 0 0 0 5 6v13.5A1.5 1.5 0 0 0 6.5 21h11a1.5 1.5 0 0 "
                   "0 1.5-1.5V6a1.5 1.5 0 0 0-1.5-1.5H15'/><rect x='9' y='3' width='6' height='3' "
                   "rx='1'/>";
        case StrokeIcon::undo:
            return "<path d='M9 14L4 9l5-5'/><path d='M4 9h10.5a5.5 5.5 0 0 1 0 11H11'/>";
        // The mirror image of undo about x 12: each x becomes 24 - x, and the arc's sweep flag
        // flips from 1 to 0.
        case StrokeIcon::redo:
            return "<path d='M15 14l5-5-5-5'/><path d='M20 9H9.5a5.5 5.5 0 0 0 0 11H13'/>";
        // Two squares of 6.5 with a gap of 3 between them fill the span from 4 to 20 in both
        // directions.
        case StrokeIcon::four_squares:
            return "<rect x='4' y='4' width='6.5' height='6.5' rx='1'/><rect x='13.5' y='4' "
                   "width='6.5' height='6.5' rx='1'/><rect x='4' y='13.5' width='6.5' height='6.5' "
                   "rx='1'/><rect x='13.5' y='13.5' width='6.5' height='6.5' rx='1'/>";
        // The eye drawing again with a stroke across it; the two outlines must change together.
        case StrokeIcon::eye_off:
            return "<path d='M2.5 12S6 5.5 12 5.5 21.5 12 21.5 12 18 18.5 12 18.5 2.5 12 2.5 12z'/>"
                   "<circle cx='12' cy='12' r='3'/><path d='M4 4l16 16'/>";
        // The second half is the first turned by 180 degrees about 12,12: its start 14,10 answers
        // 10,14. The end arcs span about 8.06, slightly more than twice the radius 4, and SVG then
        // enlarges the radius to fit.
        case StrokeIcon::chain_link:
            return "<path d='M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1'/>"
                   "<path d='M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1-1'/>";
        case StrokeIcon::terminal:
            return "<rect x='3' y='4' width='18' height='16' rx='2'/><path d='M7 9l3 3-3 3M12 "
                   "15h5'/>";
        case StrokeIcon::vertical_sliders:
            return "<path d='M6 4v16M12 4v16M18 4v16'/><path d='M4 14h4M10 8h4M16 16h4'/>";
        case StrokeIcon::keyboard:
            return "<rect x='2.5' y='6' width='19' height='12' rx='2'/>"
                   "<path d='M6.5 10h.01M10 10h.01M14 10h.01M17.5 10h.01M8 14h8'/>";
        case StrokeIcon::info:
            return "<circle cx='12' cy='12' r='9'/><path d='M12 11v5M12 8h.01'/>";
        // The arc's flags 1 1 take the long way round, clockwise from 19.8,15.5 to 8.5,3.7, so the
        // missing part is the upper right, where the two straight edges of the slice stand.
        case StrokeIcon::disk_usage:
            return "<path d='M12 3v9h9'/><path d='M19.8 15.5A9 9 0 1 1 8.5 3.7'/>";
        case StrokeIcon::remote:
            return "<circle cx='12' cy='12' r='9'/><path d='M3 12h18'/>"
                   "<path d='M12 3c2.5 2.5 3.5 5.5 3.5 9s-1 6.5-3.5 9c-2.5-2.5-3.5-5.5-3.5-9s1-6.5 "
                   "3.5-9z'/>";
        // The bar is where panel_left has it, and the plus lies in the wider part, centred on
        // 15.5,12 with strokes 5 long.
        case StrokeIcon::pane_add_left:
            return "<rect x='4' y='4' width='16' height='16' rx='2'/><path d='M9 4v16M13 12h5M15.5 "
                   "9.5v5'/>";
        case StrokeIcon::pane_add_right:
            return "<rect x='4' y='4' width='16' height='16' rx='2'/><path d='M15 4v16M6 12h5M8.5 "
                   "9.5v5'/>";
        case StrokeIcon::pane_add_up:
            return "<rect x='4' y='4' width='16' height='16' rx='2'/><path d='M4 9h16M9.5 15.5h5M12 "
                   "13v5'/>";
        case StrokeIcon::pane_add_down:
            return "<rect x='4' y='4' width='16' height='16' rx='2'/><path d='M4 15h16M9.5 8.5h5M12 "
                   "6v5'/>";
        case StrokeIcon::equalize:
            return "<rect x='4' y='4' width='16' height='16' rx='2'/><path d='M12 4v16M7 12h2M15 "
                   "12h2'/>";
        case StrokeIcon::stopwatch:
            return "<circle cx='12' cy='13.5' r='7.5'/><path d='M10 2.5h4M12 2.5v3.5M12 13.5V10"
                   "M18.5 6.5l1.5-1.5'/>";
        case StrokeIcon::shield:
            return "<path d='M12 3l7 3v5.5c0 4.2-3 7.6-7 9.5-4-1.9-7-5.3-7-9.5V6z'/>";
        // With radius 10 and half the pen outside it, the ring reaches 10.875 from the centre,
        // still inside the 12 available.
        case StrokeIcon::check_circle:
            return "<circle cx='12' cy='12' r='10'/><path d='M8 12.5l2.5 2.5L16 9.5'/>";
        case StrokeIcon::cross_circle:
            return "<circle cx='12' cy='12' r='10'/><path d='M9 9l6 6M15 9l-6 6'/>";
        case StrokeIcon::archive_box:
            return "<rect x='3' y='4' width='18' height='5' rx='1'/>"
                   "<path d='M5 9v9.5A1.5 1.5 0 0 0 6.5 20h11a1.5 1.5 0 0 0 1.5-1.5V9M10 13h4'/>";
        case StrokeIcon::move_arrow:
            return "<path d='M4 12h11M11 8l4 4-4 4'/><path d='M14 4h4.5A1.5 1.5 0 0 1 20 5.5v13a1.5 "
                   "1.5 0 0 1-1.5 1.5H14'/>";
        case StrokeIcon::task:
            return "<path d='M4 6.5l1.5 1.5L8 5.5M11 7h9M11 12h9M11 17h9M5 12h.01M5 17h.01'/>";
        case StrokeIcon::link_arrow:
            return "<path d='M6 19v-4a6 6 0 0 1 6-6h7'/><path d='M15 5l4 4-4 4'/>";
        // Both halves and their sparks are point-symmetric about 12,12: 9,17 answers 15,7, and the
        // spark at 8,2 answers the one at 16,22.
        case StrokeIcon::broken_link:
            return "<path d='M9 17l-1 1a4 4 0 0 1-5.7-5.7l3-3a4 4 0 0 1 4.7-.7'/>"
                   "<path d='M15 7l1-1a4 4 0 0 1 5.7 5.7l-3 3a4 4 0 0 1-4.7.7'/>"
                   "<path d='M8 2v3M2 8h3M16 22v-3M22 16h-3'/>";
    }
    // Reached only by a value that is no enumerator. The switch has no default label, so a
    // compiler can warn when a new enumerator lacks its case.
    return "";
}

}  // namespace

// The body goes in as it is, without escaping, so it must be well-formed SVG elements in 24-unit
// coordinates.
std::string stroke_icon_document(std::string_view body) {
    // The attributes stay literal so that the icon style can rewrite them.
    return std::string(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1em\" height=\"1em\" "
               "viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
               "stroke-width=\"1.75\" stroke-linecap=\"round\" stroke-linejoin=\"round\">") +
           std::string(body) + "</svg>";
}

std::string stroke_icon_text(StrokeIcon icon) { return stroke_icon_document(icon_body(icon)); }

QPixmap render_icon_text(const std::string& svg, int px, const QColor& color, qreal device_ratio) {
    QByteArray text = QByteArray::fromStdString(svg);
    // HexRgb leaves the alpha out, so it is applied as painter opacity below: a half-transparent
    // red becomes "#ff0000" drawn at about 0.5.
    text.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    // The pixmap is sized in device pixels: 16 px at a ratio of 1.5 gives 24.
    const int side = qRound(px * device_ratio);
    QPixmap pixmap(side, side);
    // A new pixmap's content is undefined, so it must be cleared before anything is drawn over it.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(text);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(color.alphaF());
    renderer.render(&painter, QRectF(0, 0, side, side));
    painter.end();
    // Set only after painting: a painter on a pixmap that already had the ratio would scale its
    // coordinates, and the target of side × side would be too large.
    pixmap.setDevicePixelRatio(device_ratio);
    return pixmap;
}

QPixmap stroke_icon(StrokeIcon icon, int px, const QColor& color, qreal device_ratio) {
    static QHash<QString, QPixmap> cache;
    const IconStyle style = current_icon_style();
    // The key holds everything that shapes the pixmap, alpha included. As the style is part of it,
    // a style change leads to new entries and needs no clearing. A new input to the drawing must
    // be added here, or stale pixmaps would be returned.
    const QString key = QStringLiteral("%1:%2:%3:%4:%5:%6")
                            .arg(static_cast<int>(icon))
                            .arg(px)
                            .arg(color.name(QColor::HexArgb))
                            .arg(device_ratio)
                            .arg(style.stroke)
                            .arg(style.round);
    if (const auto found = cache.constFind(key); found != cache.constEnd()) return *found;
    const QPixmap pixmap =
        render_icon_text(styled_svg_text(stroke_icon_text(icon)), px, color, device_ratio);
    cache.insert(key, pixmap);
    return pixmap;
}

}  // namespace tovimar
