#pragma once
// The small line icons of the panes, drawn on a 24 × 24 view box with 1.75 wide strokes and
// round caps and joins, in any colour and size.

#include <QColor>
#include <QPixmap>

namespace tovimar {

enum class StrokeIcon {
    arrow_up,
    chevron_down,
    chevron_left,
    chevron_right,
    chevron_up,
    folder_tree,  // two folders hanging from one stem
    bullet_list,
    three_lines,
    magnifier,
    funnel,
    new_folder,
    run_as_admin,
    plus,
    cross,
    pin,
    check,
    warning,  // a triangle with an exclamation mark
    trash,
    logo,
    sun,
    sliders,
    minimize,
    maximize,
    panel_left,    // a square with a bar near its left edge
    panel_bottom,  // a square with a bar near its lower edge
    panel_right,
    open_external,  // an arrow leaving a box
    eye,
    hard_drive,  // a flat box with a light on its front
    server,      // two stacked boxes
    sort_lines,  // three lines, each shorter than the one above
    dots,        // three dots in a row
    monitor,     // a screen on a stand
    house,
    download_tray,  // an arrow down into a tray
    document,       // a page with a folded corner and three lines
    picture,        // a framed picture with a sun and a hill
    music,          // two notes
    folder,
    history,  // a clock with an arrow turning back
    grip,     // six dots in two columns
    pencil,
    arrow_left,
    arrow_right,
    refresh,       // a circular arrow
    scissors,
    two_sheets,    // one page over another
    clipboard,
    undo,          // an arrow bending back to the left
    redo,
    four_squares,
    eye_off,       // an eye crossed out
    chain_link,
    terminal,      // a prompt sign and a cursor line
    disk_usage,    // a pie with one slice out
    remote,        // a globe
    pane_add_left,   // a square with a bar on its left and a plus
    pane_add_right,
    pane_add_up,
    pane_add_down,
    equalize,        // two equal halves of a square
    vertical_sliders,  // three upright sliders, each with its knob
    keyboard,
    info,              // a circle holding a dot over a short stroke
    stopwatch,       // a clock face with a button on top
    shield,
    check_circle,    // a check mark in a circle
    cross_circle,    // a diagonal cross in a circle
    archive_box,     // a lidded box with a handle
    move_arrow,      // an arrow from one box into another
    task,            // a list with a tick on its first line
    link_arrow,      // an arrow bending up and to the right, the mark of a link
    broken_link,     // a chain link in two halves with sparks at the break
};

// Cached per icon, size, colour and device pixel ratio.
QPixmap stroke_icon(StrokeIcon icon, int px, const QColor& color, qreal device_ratio = 1.0);

}  // namespace tovimar
