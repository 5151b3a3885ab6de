/*
 * Lays out the bar at the top of the window: the tab strip on the left, a spacer that drags the
 * window, then update progress, logo, theme, settings and window buttons. State flows in through
 * sync(), which runs at the end of construction and on each workspace refresh, and derives
 * colours, tooltips and visibility from the workspace state before it syncs the strip. Presses
 * flow out as workspace updates or as signals. The spacer, logo, theme and settings commit a tab
 * rename before they act. An anchor widget outside the layouts is placed by hand beside the logo
 * whenever its marker box moves.
 */
#include "view/ui/title_bar.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include "commands/path_commands.h"
#include "data/translation.h"
#include "kit/element_builders.h"
#include "kit/icon_button.h"
#include "kit/kit_colors.h"
#include "kit/stroke_icon.h"
#include "kit/truncate.h"
#include "view/model/tab_menu_model.h"
#include "view/model/update_state.h"
#include "view/ui/tab_menu.h"
#include "view/ui/tab_strip.h"
#include "workspace/settings_window.h"
#include "workspace/tab_rename.h"
#include "workspace/ui/story_workspace.h"
#include "workspace/window_chrome.h"

namespace tovimar {

namespace {

// QColor::fromRgb ignores the top byte, so a plain 0xRRGGBB value gives an opaque colour.
QColor rgb_colour(uint32_t rgb) { return QColor::fromRgb(rgb); }

// QColor::rgb() puts 0xFF in the alpha byte; the mask drops it, so 0xFF102030 becomes 0x102030,
// the form handed to window_chrome().
uint32_t rgb_of(PaletteToken token) { return palette_qcolor(token).rgb() & 0xFFFFFF; }

// A 28 × 28 px chrome button.
IconButton* chrome_button(const char* id, StrokeIcon icon, QWidget* parent) {
    // The colour starts out invalid. sync() sets the real one, and the constructor calls it once
    // all the buttons exist.
    return new IconButton(id, icon, 28, 16, QColor(), parent);
}

// The free area: a press commits a rename and moves the window.
class DragSpacer : public QWidget {
public:
    DragSpacer(std::function<void()> pressed, QWidget* parent)
        : QWidget(parent), pressed_(std::move(pressed)) {
        setObjectName("title-drag-spacer");
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumWidth(0);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // Runs before the move starts, because from then on the window system may take over the
        // pointer.
        pressed_();
        QWidget* top = window();
        QWindow* handle = top->windowHandle();
        // There is no handle until the native window exists, and nothing can be moved then.
        // startSystemMove() returns false where the platform cannot do it, and only that case goes
        // on to the fallback.
        if (!handle || handle->startSystemMove()) return;
        // The window manager does not move frameless windows for us: use its own frame.
        if (top->windowFlags() & Qt::FramelessWindowHint) {
            // Changing the flags of a window hides it, so show() has to follow. With the flag
            // gone, the next sync() hides the bar's own window buttons.
            top->setWindowFlag(Qt::FramelessWindowHint, false);
            top->show();
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        QWidget* top = window();
        // The first press of the double click has already gone through mousePressEvent, so the
        // rename is committed by now.
        top->isMaximized() ? top->showNormal() : top->showMaximized();
    }

private:
    std::function<void()> pressed_;
};

// Lets no press through to the title bar (the inner drop area).
class PressStop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // A plain QWidget ignores a press and Qt then offers it to the parent; accepting ends it here.
    // Context menu requests are separate events and can still reach tab_row_.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

}  // namespace

// "update-progress": a 96 × 4 track filling in green, then the version or "Installing".
class UpdateProgressView : public QWidget {
public:
    explicit UpdateProgressView(QWidget* parent) : QWidget(parent) {
        setObjectName("update-progress");
    }
    void set_progress(const UpdateProgress& progress) {
        progress_ = progress;
        setToolTip(QString::fromStdString(progress.tooltip));
        // The label's width is part of sizeHint(), so the layout has to ask again; update() alone
        // would repaint at the old width.
        updateGeometry();
        update();
    }
    QSize sizeHint() const override {
        // Track, gap, label and 2 px to spare: a label 40 wide gives 144. The text is drawn from x
        // = 102, which is 96 + 6, so these numbers must change together with those in paintEvent.
        return {96 + 6 + label_font().horizontalAdvance(label()) + 2, 28};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track(0, (height() - 4) / 2.0, 96, 4);
        QPainterPath path;
        path.addRoundedRect(track, 2, 2);
        painter.fillPath(path, palette_qcolor(PaletteToken::Border));
        painter.setClipPath(path);
        // At a fraction of 0.5 this fills 48 of the 96 px. The clip rounds the ends and holds back
        // anything above 1.
        painter.fillRect(QRectF(track.left(), track.top(), 96 * progress_.fraction, 4),
                         QColor(0x22, 0xC5, 0x5E));
        // The label lies outside the track and would not appear under its clip.
        painter.setClipping(false);
        painter.setFont(label_font_);
        painter.setPen(palette_qcolor(PaletteToken::Muted));
        div_truncate(painter, QRect(102, 0, width() - 102, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, label());
    }

private:
    QString label() const { return QString::fromStdString(progress_.label); }
    QFontMetrics label_font() const { return QFontMetrics(label_font_); }

    UpdateProgress progress_;
    // sizeHint() measures with this font and paintEvent draws with it, which keeps the reserved
    // width and the text in step.
    QFont label_font_ = [] {
        QFont font;
        font.setPixelSize(11);  // 0.75 rem
        return font;
    }();
};

TitleBar::TitleBar(StoryWorkspace* workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName("chrome-titlebar");
    setFixedHeight(40);
    // The flag is set only before the window is shown, since changing it later would hide the
    // window.
    if (QWidget* top = workspace->view()->window(); top && !top->isVisible()) {
        top->setWindowFlag(Qt::FramelessWindowHint, true);
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 0, 0);
    row->setSpacing(0);

    auto* left = new QWidget(this);
    left->setObjectName("title-left-cluster");
    auto* left_row = new QHBoxLayout(left);
    left_row->setContentsMargins(0, 0, 0, 0);
    left_row->setSpacing(0);
    tab_row_ = new QWidget(left);
    tab_row_->setObjectName("ws-workspace-tabs-row");
    tab_row_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* tab_row = new QHBoxLayout(tab_row_);
    tab_row->setContentsMargins(0, 0, 0, 0);
    auto* inner = new PressStop(tab_row_);
    auto* inner_row = new QHBoxLayout(inner);
    inner_row->setContentsMargins(0, 1, 0, 1);
    strip_ = new TabStrip(workspace, inner);
    inner_row->addWidget(strip_);
    tab_row->addWidget(inner);
    left_row->addWidget(tab_row_);
    row->addWidget(left);
    connect(tab_row_, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        if (!workspace_) return;
        // The menu position is in tab_row_ coordinates, while tab_at() expects those of the strip.
        // It returns nothing when no tab is there, so the active tab's index is passed along with
        // it to choose the target.
        const auto pressed = strip_->tab_at(strip_->mapFrom(tab_row_, pos));
        const size_t target = tab_menu_target(pressed, workspace_->state().center_shell->active);
        open_tab_menu(workspace_, target, tab_row_->mapToGlobal(pos), this);
    });

    row->addWidget(new DragSpacer([this] { commit_rename(); }, this), 1);

    auto* right = new QWidget(this);
    auto* right_row = new QHBoxLayout(right);
    right_row->setContentsMargins(0, 0, 4, 0);
    right_row->setSpacing(4);
    progress_ = new UpdateProgressView(right);
    right_row->addWidget(progress_);
    anchor_box_ = new QWidget(right);
    // A zero-width marker: the layout puts it just before the logo, and place_anchor() reads its
    // position.
    anchor_box_->setFixedSize(0, 28);
    right_row->addWidget(anchor_box_);
    // The box can move while the bar keeps its size, for example when the progress view appears or
    // its label grows, so resizeEvent alone would miss it.
    anchor_box_->installEventFilter(this);
    anchor_ = anchor_probe("title", this);

    auto* logo = chrome_button("pim-logo", StrokeIcon::logo, right);
    logo->on_press = [this] { logo_pressed(); };
    logo_ = logo;
    auto* theme = chrome_button("theme-btn", StrokeIcon::sun, right);
    theme->setToolTip(QString::fromStdString(tovimar::tr("Theme")));
    theme->on_press = [this] {
        commit_rename();
        emit theme_toggle_requested();
    };
    auto* settings = chrome_button("settings", StrokeIcon::sliders, right);
    settings->setToolTip(QString::fromStdString(tovimar::tr("Settings")));
    settings->on_press = [this] {
        commit_rename();
        if (workspace_) {
            workspace_->update([](WorkspaceState& s) {
                open_settings_window(s, s.settings_page, note_now());
            });
        }
    };
    right_row->addWidget(logo_);
    // The logo stays out of chrome_buttons_ because sync() may colour it green instead of the
    // window text colour.
    for (IconButton* button : {theme, settings}) {
        right_row->addWidget(button);
        chrome_buttons_.append(button);
    }
    struct WindowButton {
        const char* id;
        StrokeIcon icon;
        void (*act)(QWidget*);
    };
    const WindowButton window_buttons[] = {
        {"window-minimize", StrokeIcon::minimize, [](QWidget* w) { w->showMinimized(); }},
        {"window-maximize", StrokeIcon::maximize,
         [](QWidget* w) { w->isMaximized() ? w->showNormal() : w->showMaximized(); }},
        {"window-close", StrokeIcon::cross, [](QWidget* w) { w->close(); }},
    };
    for (const WindowButton& spec : window_buttons) {
        auto* button = chrome_button(spec.id, spec.icon, right);
        // Copied out because spec refers to a local array that no longer exists when a click
        // comes.
        const auto act = spec.act;
        connect(button, &QAbstractButton::clicked, this, [this, act] { act(window()); });
        right_row->addWidget(button);
        // This list controls visibility and chrome_buttons_ the icon colour, so a window button
        // belongs in both.
        window_buttons_.append(button);
        chrome_buttons_.append(button);
    }
    row->addWidget(right);
    connect(workspace, &StoryWorkspace::refreshed, this, &TitleBar::sync);
    // Must come last: it uses the strip, the progress view, the anchor and both button lists.
    sync();
}

void TitleBar::set_rename_input(QLineEdit* input) { strip_->set_rename_input(input); }

void TitleBar::commit_rename() {
    if (workspace_) workspace_->update([](WorkspaceState& s) { commit_tab_rename(s); });
}

void TitleBar::logo_pressed() {
    commit_rename();
    if (!workspace_) return;
    // The update state at the moment of the press decides. Downloading and applying leave as
    // signals for others to carry out, while the homepage opens through a workspace update.
    switch (logo_press_action(workspace_->state().update_state)) {
        case LogoPress::start_download:
            emit update_download_requested();
            break;
        case LogoPress::apply_update:
            emit update_apply_requested();
            break;
        case LogoPress::open_homepage:
            workspace_->update(
                [](WorkspaceState& s) { open_web_address(s, std::string(kHomepageUrl)); });
            break;
    }
}

void TitleBar::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    const WindowChrome chrome = window_chrome(
        state.current_settings.colors,
        {rgb_of(PaletteToken::Chrome), rgb_of(PaletteToken::Bg), rgb_of(PaletteToken::Border)});
    surface_ = rgb_colour(chrome.toolbar);
    window_text_ = rgb_colour(chrome.window_text);
    const bool green = update_logo_highlighted(state.update_state);
    // The cast holds because the constructor stores only a chrome_button() result in logo_.
    static_cast<IconButton*>(logo_)->set_icon_colour(green ? QColor(0x22, 0xC5, 0x5E)
                                                           : window_text_);
    std::string tip = update_logo_tooltip(state.update_state);
    // At rest the last check's outcome is worth a line: up to date, or no release source.
    if (std::holds_alternative<UpdateIdle>(state.update_state) && !state.update_status.empty()) {
        tip += "\n" + state.update_status;
    }
    logo_->setToolTip(QString::fromStdString(tip));
    for (IconButton* button : chrome_buttons_) button->set_icon_colour(window_text_);
    // Read on each sync because DragSpacer can drop the flag while running; the window's own frame
    // then supplies the buttons.
    const bool frameless = window()->windowFlags() & Qt::FramelessWindowHint;
    for (QAbstractButton* button : window_buttons_) button->setVisible(frameless);
    if (const auto progress = update_progress(state.update_state)) {
        progress_->set_progress(*progress);
        progress_->show();
    } else {
        progress_->hide();
    }
    strip_->sync();
    // Uses the box's present position. If showing or hiding the progress view moves the box once
    // the layout runs, eventFilter() places the anchor again.
    place_anchor();
    update();
}

void TitleBar::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), surface_); }

void TitleBar::resizeEvent(QResizeEvent*) { place_anchor(); }

bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == anchor_box_ && event->type() == QEvent::Move) place_anchor();
    // Returning false lets the box handle the event as usual; the filter only watches.
    return false;
}

void TitleBar::place_anchor() {
    // 40 px ending where the zero-width anchor box sits.
    const QPoint at = anchor_box_->mapTo(this, QPoint(0, 0));
    // With the box at x = 700 the anchor covers 660 to 700. The box sits inside the right cluster,
    // hence the mapping to the bar's coordinates first.
    anchor_->setGeometry(at.x() - 40, at.y(), 40, 28);
    anchor_->raise();
}

}  // namespace tovimar
