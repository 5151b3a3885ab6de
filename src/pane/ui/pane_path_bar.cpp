/*
 * Turns a pane's location into a row of breadcrumb buttons and swaps that row for a text input
 * while the path is being edited. User actions that change the pane are wrapped in callbacks and
 * sent through act_; their outcome shows up here when sync runs afterwards. sync fits the
 * breadcrumbs to the window width, rebuilds the buttons if the fitted pieces differ from shown_,
 * turns the chevron of the open menu and then settles which of the two rows is visible. The crumb
 * row stays empty until the first sync, and dropdowns_ points into it, so both are replaced
 * together.
 */
#include "pane/ui/pane_path_bar.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "data/translation.h"
#include "kit/applied_palette.h"
#include "kit/element_builders.h"
#include "kit/elided_tool_button.h"
#include "kit/focus_return.h"
#include "kit/icon_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_line_edit.h"
#include "kit/qt_text.h"
#include "kit/styled_icons.h"
#include "pane/pane_breadcrumbs.h"
#include "pane/pane_menus.h"
#include "pane/pane_navigation.h"
#include "pane/pane_typing_modes.h"
#include "pane/path_edit.h"
#include "pane/ui/path_bar_menus.h"

namespace tovimar {

namespace {

// The blank part of the bar: a left press starts editing.
class BlankArea : public QWidget {
public:
    BlankArea(const QString& name, std::function<void()> pressed, QWidget* parent)
        : QWidget(parent), pressed_(std::move(pressed)) {
        setObjectName(name);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setCursor(Qt::IBeamCursor);
    }

protected:
    // The press ends here. Passed on to the parents, it would reach the pane view's own press
    // handler, which cancels a path edit, the opposite of what pressed_ starts.
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        if (event->button() == Qt::LeftButton) pressed_();
    }

private:
    std::function<void()> pressed_;
};

constexpr PaletteToken icon_colour = PaletteToken::Muted;

}  // namespace

// The crumb row and the input share one layout with equal stretch, and sync_edit shows one of them
// at a time, so whichever is visible takes the width between the margins.
PanePathBar::PanePathBar(std::shared_ptr<MidColumnPanel> pane, PaneAct act, QWidget* parent)
    : QWidget(parent), pane_(std::move(pane)), act_(std::move(act)) {
    const QString id = qs(pane_->id);
    setObjectName("path-bar-" + id);
    setFixedHeight(36);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(0);
    crumbs_ = new QWidget(this);
    crumbs_layout_ = new QHBoxLayout(crumbs_);
    crumbs_layout_->setContentsMargins(0, 0, 0, 0);
    crumbs_layout_->setSpacing(2);
    layout->addWidget(crumbs_, 1);

    input_ = new KitLineEdit("path-edit-" + id, {}, KitLineEdit::Echo::plain, this);
    input_->setFixedHeight(26);
    input_->setProperty("kitRole", "path-edit");
    input_->hide();
    // eventFilter watches the input for FocusOut, which is how a press elsewhere ends the edit.
    input_->installEventFilter(this);
    layout->addWidget(input_, 1);
    // textEdited reports typing but not setText, so the text that sync_edit puts in does not come
    // back to the pane as an edit.
    connect(input_, &QLineEdit::textEdited, this, [this](const QString& text) {
        act_([text = text.toStdString()](MidColumnPanel& pane) {
            path_edit_text_changed(pane, text);
        });
    });
    connect(input_, &QLineEdit::returnPressed, this, [this] { act_(submit_path_bar); });
    anchor_ = anchor_probe("pane-" + pane_->id, this);
}

void PanePathBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The anchor is in no layout, so it has to be stretched over the bar by hand.
    anchor_->setGeometry(rect());
}

// Adds a button whose fill runs each time its menu is about to show, so the entries follow the
// pane's state at that moment and not at the last rebuild. The name has a second use: it goes to
// set_open_path_menu as the id of the open menu, and sync compares that id with the button's
// object name to find the one to turn.
IconButton* PanePathBar::add_dropdown(const QString& name, StrokeIcon icon, int side,
                                      const QString& tip, std::function<void(QMenu*)> fill) {
    auto* button = new IconButton(name, icon, side, 14, icon_colour, crumbs_);
    button->setToolTip(tip);
    QMenu* menu = new_path_bar_menu(name + "-menu", button);
    const std::string id = name.toStdString();
    connect(menu, &QMenu::aboutToShow, this, [this, menu, fill, id] {
        fill(menu);
        act_([id](MidColumnPanel& pane) { set_open_path_menu(pane, true, id); });
    });
    connect(menu, &QMenu::aboutToHide, this, [this, id] {
        act_([id](MidColumnPanel& pane) { set_open_path_menu(pane, false, id); });
    });
    // popup returns at once, so the two menu signals above report opening and closing. The point
    // (0, height) is the button's lower left corner, which puts the menu directly below it.
    button->on_press = [this, button, menu] {
        act_(announce_active_pane);
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    };
    dropdowns_.push_back(button);
    crumbs_layout_->addWidget(button);
    return button;
}

// root gives the drive look and last marks the current folder in demi-bold. A drive with no
// folders after it gets both.
void PanePathBar::add_piece(const QString& name, const BreadcrumbSegment& piece, bool root,
                            bool last) {
    // The current folder keeps a few letters readable; its parents give way to a letter.
    auto* button = new ElidedToolButton(last ? 3 : 1, crumbs_);
    button->setObjectName(name);
    button->setProperty("kitRole", "path-seg");
    button->setText(qs(piece.label));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedHeight(root ? 24 : 20);
    if (root) {
        show_stroke_icon(button, StrokeIcon::hard_drive, 14, icon_colour);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    if (last) {
        QFont bold = button->font();
        bold.setWeight(QFont::DemiBold);
        button->setFont(bold);
    }
    // The handlers keep their own copy of the folder, because piece refers into shown_, which a
    // later sync may replace.
    const std::string opens = piece.opens;
    connect(button, &QToolButton::clicked, this, [this, opens] {
        act_([opens](MidColumnPanel& pane) { navigate_from_pane_menu(pane, opens); });
    });
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, this, [this, button, opens](QPoint at) {
        if (on_folder_menu) on_folder_menu(opens, button->mapToGlobal(at));
    });
    crumbs_layout_->addWidget(button);
}

void PanePathBar::rebuild_pieces() {
    // The pointers go first, since the loop below deletes the buttons they refer to.
    dropdowns_.clear();
    // takeAt hands over the layout item but not its widget, which is still a child of crumbs_, so
    // both are deleted here.
    while (QLayoutItem* item = crumbs_layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QString id = qs(pane_->id);
    if (shown_.root) {
        add_piece("path-drive-label-" + id, *shown_.root, true, shown_.segments.empty());
        add_dropdown("path-drive-pick-" + id, StrokeIcon::chevron_down, 20,
                     qs(tovimar::tr("Pick a drive")), [this](QMenu* menu) { fill_drives_menu(menu, act_); });
    }
    if (shown_.dropped) {
        auto* ellipsis = new QLabel(QStringLiteral("..."), crumbs_);
        ellipsis->setObjectName("path-ellipsis-" + id);
        crumbs_layout_->addWidget(ellipsis);
        auto* chevron = new QLabel(crumbs_);
        chevron->setObjectName("path-ellipsis-chev-" + id);
        show_stroke_icon(chevron, StrokeIcon::chevron_right, 12, icon_colour);
        crumbs_layout_->addWidget(chevron);
    }
    const std::vector<BreadcrumbSegment>& pieces = shown_.segments;
    for (size_t i = 0; i < pieces.size(); ++i) {
        add_piece(QStringLiteral("path-seg-%1-%2").arg(id).arg(i), pieces[i], false,
                  i + 1 == pieces.size());
        const std::string target = pieces[i].opens;
        // Each chevron follows its own piece, and its heading is the label one step to the left.
        // For root "C:" and folders "src" and "kit", chevron 0 has heading "C:" and current "src",
        // and chevron 1 has heading "src" and current "kit". Without a root, the first piece
        // serves as its own heading.
        const std::string heading =
            i == 0 ? (shown_.root ? shown_.root->label : pieces[0].label) : pieces[i - 1].label;
        const std::string current = pieces[i].label;
        add_dropdown(QStringLiteral("path-chevron-%1-%2").arg(id).arg(i),
                     StrokeIcon::chevron_right, 16, qs(tovimar::tr("Sibling folders")),
                     [this, target, heading, current](QMenu* menu) {
                         fill_sibling_menu(menu, target, heading, current, act_);
                     });
    }
    // The stretch of 1 gives the blank area the spare width and pushes the buttons after it to the
    // right edge.
    crumbs_layout_->addWidget(new BlankArea("path-blank-" + id, [this] {
        act_(begin_path_edit);
    }, crumbs_), 1);

    auto* filter =
        new IconButton("path-filter-" + id, StrokeIcon::funnel, 24, 14, icon_colour, crumbs_);
    filter->setToolTip(qs(tovimar::tr("Filter")));
    connect(filter, &QAbstractButton::clicked, this, [this] {
        // filter_mode is read when the click is handled, so the same button opens and clears
        // without a rebuild in between.
        act_([](MidColumnPanel& pane) {
            if (pane.select.filter_mode) {
                clear_pane_filter(pane);
            } else {
                open_filter_bar(pane);
            }
            announce_active_pane(pane);
        });
    });
    crumbs_layout_->addWidget(filter);
    add_dropdown("path-sort-" + id, StrokeIcon::sort_lines, 24, qs(tovimar::tr("Sort")),
                 [this](QMenu* menu) {
                     // The sort mode is read as the menu opens. A new mode does not change the
                     // breadcrumbs, so it would not cause a rebuild that could refresh a stored
                     // value.
                     fill_sort_menu(menu, pane_->view.sort_mode, [this](SortMode mode) {
                         act_([mode](MidColumnPanel& pane) { sort_by_column(pane, mode); });
                     });
                 });
    add_dropdown("path-more-" + id, StrokeIcon::dots, 24, qs(tovimar::tr("More")), [this](QMenu* menu) {
        fill_view_menu(menu, pane_->view.view_mode, is_local_source(pane_->location.source),
                       act_);
    });
}

void PanePathBar::sync(bool active, float window_width) {
    if (active != active_) {
        active_ = active;
        update();
    }
    FittedBreadcrumbs fitted =
        fit_breadcrumbs(pane_breadcrumb_segments(*pane_), breadcrumb_budget(window_width));
    // built_ forces the first build: an empty result would equal the default shown_, and the
    // buttons that don't depend on the location would be missing.
    if (!built_ || fitted != shown_) {
        built_ = true;
        shown_ = std::move(fitted);
        rebuild_pieces();
    }
    const std::optional<std::string>& open = pane_->input.open_path_menu;
    for (IconButton* button : dropdowns_) {
        // The Sort and More buttons are in dropdowns_ too, but their icons stay upright while
        // their menu is open.
        const bool chevron = !button->objectName().startsWith("path-sort") &&
                             !button->objectName().startsWith("path-more");
        button->set_quarter_turn(chevron && open && button->objectName() == qs(*open));
    }
    sync_edit();
}

// Brings the bar in line with the pane's path_edit flag. Both changes of visibility call update on
// the bar itself, because the ring around the input is drawn by the bar's paintEvent.
void PanePathBar::sync_edit() {
    PaneInputState& input = pane_->input;
    crumbs_->setVisible(!input.path_edit);
    if (!input.path_edit) {
        if (input_->isVisible()) {
            // Read before hide, which takes the focus away from the input.
            const bool had_focus = input_->hasFocus();
            input_->hide();
            update();
            if (had_focus) return_focus_upwards(this);
        }
        return;
    }
    if (!input_->isVisible()) {
        input_->show();
        update();
    }
    // The flag is used up on the first sync after the edit opens. Setting the text on later syncs
    // would undo the selection and cursor position while the user types.
    if (std::exchange(input.path_edit_opened, false)) {
        input_->setText(qs(input.path_edit_input));
        input_->selectAll();
        input_->setFocus(Qt::OtherFocusReason);
    }
}

bool PanePathBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == input_ && event->type() == QEvent::FocusOut && input_->isVisible()) {
        // A menu or another window taking the keyboard for a moment is not a press elsewhere.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            act_(path_edit_focus_lost);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Paints from back to front: background, bottom border, accent bar, ring.
void PanePathBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), to_qcolor(chrome_background_color()));
    painter.fillRect(QRect(0, height() - 1, width(), 1), palette_qcolor(PaletteToken::Border));
    if (active_) painter.fillRect(QRect(0, 0, width(), 2), palette_qcolor(PaletteToken::Accent));
    if (input_->isVisible()) {
        // The accent-soft ring, 3 px around the input's border.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette_qcolor(PaletteToken::AccentSoft), 3));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so moving the path out by 1.5 px puts the 3 px stroke
        // just outside the input. The 26 px input, centred in the 36 px bar, starts at 5, so the
        // ring starts at 2, right below the accent bar.
        painter.drawRoundedRect(QRectF(input_->geometry()).adjusted(-1.5, -1.5, 1.5, 1.5), 6, 6);
    }
}

}  // namespace tovimar
