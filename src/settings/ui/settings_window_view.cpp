/*
 * Draws the settings window as an overlay: a title bar with the search field, a navigation column
 * beside the page body, and a footer. The constructor builds this frame once, while the pages are
 * made later by the registered factories. Control runs in a circle: a press changes
 * `WorkspaceState` through the workspace, and on the `refreshed` signal `sync` brings size,
 * colours, rows, page and footer in line with that state. `install_settings_window` creates the
 * window, registers the pages and hands it to the overlay host.
 */
#include "settings/ui/settings_window_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "data/app_log.h"
#include "data/data_paths.h"
#include "data/translation.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_line_edit.h"
#include "kit/kit_theme.h"
#include "kit/overlay_host.h"
#include "kit/qt_text.h"
#include "kit/settings_blocks.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "workspace/appearance_commands.h"
#include "settings/settings_pages.h"
#include "settings/ui/font_family_scan.h"
#include "settings/ui/language_follow.h"
#include "settings/ui/settings_nav.h"
#include "settings/ui/settings_pages_view.h"
#include "kit/applied_palette.h"
#include "workspace/settings_window.h"
#include "workspace/ui/overlay_drag.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

constexpr std::string_view kSettingsOverlayId = "settings-overlay";

// A part of the panel filled with one colour and a 1 px line along one edge.
class FilledBox : public QWidget {
public:
    // The side that faces the rest of the panel: bottom for the title bar, top for the footer,
    // right for the navigation.
    enum class Edge { top, bottom, right };

    FilledBox(const QString& id, Edge edge, QWidget* parent) : QWidget(parent), edge_(edge) {
        setObjectName(id);
    }
    void set_colors(QColor fill, QColor line) {
        // `sync_colors` sets the navigation's colours on every pass, so equal ones must not cost a
        // repaint.
        if (fill == fill_ && line == line_) return;
        fill_ = fill;
        line_ = line;
        update();
    }

protected:
    // The line is painted over the fill, in the outermost pixels of its edge; in the 40 px title
    // bar it takes pixel row 39.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), fill_);
        switch (edge_) {
            case Edge::top: painter.fillRect(0, 0, width(), 1, line_); break;
            case Edge::bottom: painter.fillRect(0, height() - 1, width(), 1, line_); break;
            case Edge::right: painter.fillRect(width() - 1, 0, 1, height(), line_); break;
        }
    }

private:
    Edge edge_;
    QColor fill_;
    QColor line_;
};

namespace {


// The font size in pixels serves as the unit for spacing: at 16 px, `rem / 2` is 8 and `rem / 4`
// is 4. `fontInfo` gives pixels even for a font set in points, where `QFont::pixelSize` would
// return -1.
int rem_of(const QWidget* widget) { return widget->fontInfo().pixelSize(); }

QLabel* muted_icon(StrokeIcon icon, int px, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(px, px);
    show_stroke_icon(label, icon, px, PaletteToken::Muted);
    return label;
}

}  // namespace

// `workspace` must not be null, since its inputs and its signal are used right here. The window
// starts hidden and waits for a `sync` that finds the settings open.
SettingsWindow::SettingsWindow(StoryWorkspace* workspace, QWidget* parent)
    : OverlayLayer(QString::fromLatin1(kSettingsOverlayId.data(), int(kSettingsOverlayId.size())),
                   Placement::centred, parent),
      workspace_(workspace) {
    connect(this, &OverlayLayer::pressed_outside, this, [this] {
        if (workspace_) {
            workspace_->update([](WorkspaceState& s) { press_settings_scrim(s, note_now().mono); });
        }
    });
    if (KitLineEdit* search = workspace->inputs().settings_search_input) {
        const QPointer<StoryWorkspace> handle = workspace_;
        // `textEdited` fires for the user's typing but not for `setText`, so the write-back in
        // `sync` does not set off another update.
        connect(search, &QLineEdit::textEdited, this, [handle](const QString& text) {
            if (handle) {
                handle->update(
                    [text = text.toStdString()](WorkspaceState& s) { s.settings_search = text; });
            }
        });
    }
    connect(workspace, &StoryWorkspace::refreshed, this, &SettingsWindow::sync);
    build();
    hide();
}

// Registering an index again replaces its factory, but a page already built from the old one stays
// in `pages_`.
void SettingsWindow::register_page(uint8_t index, SettingsPageFactory factory) {
    factories_[index] = std::move(factory);
}

// Null for a page not built yet, which `show_page` takes as the sign to build it.
SettingsPage* SettingsWindow::page(uint8_t index) const {
    const auto found = pages_.find(index);
    return found == pages_.end() ? nullptr : found->second.data();
}

// Events of the title bar are offered to the overlay drag first; what it does not take goes on to
// the base class, as do the events of other watched objects.
bool SettingsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == title_bar_ && begin_overlay_drag(workspace_, watched, event, kSettingsOverlayId))
        return true;
    return OverlayLayer::eventFilter(watched, event);
}

void SettingsWindow::build() {
    auto* panel = new OverlayPanel("settings-float", 10, this);
    panel_ = panel;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(1, 1, 1, 1);  // inside the border
    column->setSpacing(0);
    column->addWidget(build_title_bar(panel));
    // The only part with a stretch, so it takes the height the fixed bars leave: in a panel 600 px
    // high, 600 - 2 - 40 - 52 = 506 px.
    column->addWidget(build_split(panel), 1);
    column->addWidget(build_footer(panel));
    set_panel(panel);
}

QWidget* SettingsWindow::build_title_bar(QWidget* panel) {
    title_bar_ = new FilledBox("settings-titlebar", FilledBox::Edge::bottom, panel);
    title_bar_->setFixedHeight(40);
    // The filter sits on the bar alone, so presses that the search field or the close button keep
    // for themselves do not start a drag.
    title_bar_->installEventFilter(this);
    auto* row = new QHBoxLayout(title_bar_);
    row->setContentsMargins(14, 0, 6, 0);
    row->setSpacing(rem_of(panel) / 2);
    row->addWidget(muted_icon(StrokeIcon::vertical_sliders, 14, title_bar_));
    row->addWidget(settings_text(trq("Settings"), 13, QFont::DemiBold, "settings-label", title_bar_));
    row->addStretch(1);

    auto* search_box = new QWidget(title_bar_);
    search_box->setObjectName("settings-search");
    search_box->setFixedWidth(220);
    auto* search_row = new QHBoxLayout(search_box);
    search_row->setContentsMargins(0, 0, 0, 0);
    search_row->setSpacing(6);
    search_row->addWidget(muted_icon(StrokeIcon::magnifier, 14, search_box));
    if (KitLineEdit* search = workspace_->inputs().settings_search_input) {
        // The field comes from the workspace's inputs and is moved in here, not created. Changing
        // the parent hides a widget, hence the explicit `show` below.
        search->setParent(search_box);
        search_row->addWidget(search, 1);
        search->show();
    }
    row->addWidget(search_box);

    auto* close = new KitButton("", ButtonStyle::ghost, ButtonSize::extra_small, title_bar_);
    close->setObjectName("settings-float-close");
    show_stroke_icon(close, StrokeIcon::cross, 14, PaletteToken::Muted);
    const QPointer<StoryWorkspace> handle = workspace_;
    connect(close, &QAbstractButton::clicked, this, [handle] {
        if (handle) handle->update(close_settings_window);
    });
    row->addWidget(close);
    return title_bar_;
}

QWidget* SettingsWindow::build_split(QWidget* panel) {
    auto* split = new QWidget(panel);
    split->setObjectName("settings-split");
    auto* row = new QHBoxLayout(split);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    const int rem = rem_of(panel);
    nav_ = new FilledBox("settings-nav", FilledBox::Edge::right, split);
    nav_->setFixedWidth(200);
    auto* nav_column = new QVBoxLayout(nav_);
    // The extra pixel on the right keeps the rows off the line `FilledBox` paints there. With a
    // rem of 16 the margins are 8 and 9, so a row is 200 - 17 = 183 px wide.
    nav_column->setContentsMargins(rem / 2, rem / 2, rem / 2 + 1, rem / 4);
    nav_column->setSpacing(2);
    const QPointer<StoryWorkspace> handle = workspace_;
    nav_rows_ = settings_nav_rows(nav_);
    for (SettingsNavRow* nav_row : nav_rows_) {
        // Only stores the chosen page; the switch itself happens when `sync` calls `show_page`.
        nav_row->on_choose = [handle](uint8_t page) {
            if (handle) handle->update([page](WorkspaceState& s) { s.settings_page = page; });
        };
        nav_column->addWidget(nav_row);
    }
    nav_column->addStretch(1);
    row->addWidget(nav_);

    auto* body = new QWidget(split);
    body->setObjectName("settings-body");
    body->setMinimumSize(0, 0);
    auto* body_column = new QVBoxLayout(body);
    body_column->setContentsMargins(0, 0, 0, 0);
    body_column->setSpacing(0);
    scroll_ = new QScrollArea(body);
    scroll_->setProperty("kitRole", "card-box");  // shows the panel through it
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    // There is no sideways scrolling, so page content has to fit the width of the view by wrapping
    // or being cut.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll_);
    scroll_column_ = new QVBoxLayout(content);
    scroll_column_->setContentsMargins(24, 20, 24, 24);
    scroll_column_->setSpacing(0);
    unknown_page_ = new QLabel(trq("Unknown settings page"), content);
    unknown_page_->setObjectName("settings-unknown-tab");
    unknown_page_->setFont(font_at_px(unknown_page_->font(), rem * 0.875));
    scroll_column_->addWidget(unknown_page_);
    // This stretch has to stay the last item: it holds short pages at the top, and `show_page`
    // inserts new pages just before it.
    scroll_column_->addStretch(1);
    scroll_->setWidget(content);
    body_column->addWidget(scroll_);
    // The About page lives here, outside the scroll area; `show_page` makes either this holder or
    // the scroll area visible.
    about_holder_ = new QWidget(body);
    auto* about_column = new QVBoxLayout(about_holder_);
    const int about_padding = rem * 3 / 4;
    about_column->setContentsMargins(about_padding, about_padding, about_padding, about_padding);
    body_column->addWidget(about_holder_);
    row->addWidget(body, 1);
    return split;
}

QWidget* SettingsWindow::build_footer(QWidget* panel) {
    footer_ = new FilledBox("settings-foot", FilledBox::Edge::top, panel);
    footer_->setFixedHeight(52);
    const int rem = rem_of(panel);
    auto* row = new QHBoxLayout(footer_);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(rem / 2);

    saved_to_ = new QWidget(footer_);
    auto* saved_row = new QHBoxLayout(saved_to_);
    saved_row->setContentsMargins(0, 0, 0, 0);
    saved_row->setSpacing(rem / 4);
    saved_row->addWidget(muted_icon(StrokeIcon::check, 12, saved_to_));
    saved_row->addWidget(
        settings_text(trq("Saved to"), 11.5, QFont::Normal, "settings-desc", saved_to_));
    QLabel* path = settings_text(qs(app_settings_path()), 11.5, QFont::Normal, "settings-desc",
                                 saved_to_);
    path->setObjectName("settings-path");
    path->setFont(font_at_px(QFont(kit_mono_family), 11.5));
    path->setMinimumWidth(0);
    // An ignored width hint lets a long path shrink with the footer instead of claiming its full
    // width beside the buttons.
    path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    saved_row->addWidget(path, 1);
    saved_to_->setMinimumWidth(0);
    saved_to_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(saved_to_, 1);
    save_error_ = settings_text({}, 11.5, QFont::Normal, "field-message", footer_);
    save_error_->setObjectName("settings-save-error");
    save_error_->setMinimumWidth(0);
    save_error_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    save_error_->hide();
    // Has the same stretch as `saved_to_`; `sync_footer` shows one and hides the other, so the
    // buttons keep their place.
    row->addWidget(save_error_, 1);

    const QPointer<StoryWorkspace> handle = workspace_;
    auto* reset = new KitButton(trq("Reset this page"), ButtonStyle::plain, ButtonSize::small,
                                footer_);
    reset->setObjectName("settings-reset-page");
    connect(reset, &QAbstractButton::clicked, this, [handle] {
        if (handle) handle->update([](WorkspaceState& s) { reset_appearance_colors(s, note_now()); });
    });
    row->addWidget(reset);
    auto* done = new KitButton(trq("Done"), ButtonStyle::primary, ButtonSize::small, footer_);
    done->setObjectName("settings-done");
    connect(done, &QAbstractButton::clicked, this, [handle] {
        if (handle) handle->update(close_settings_window);
    });
    row->addWidget(done);
    return footer_;
}

// Builds the page of `settings_page` if it does not exist, hides the other built pages and syncs
// only the one shown. A hidden page may therefore hold old values until it is shown again.
void SettingsWindow::show_page(const WorkspaceState& state) {
    const uint8_t index = state.settings_page;
    // `sync` comes here on every refresh, so a page is logged only when it differs from the last.
    // Closing sets `logged_page_` to -1, and reopening on the same page logs it again.
    if (index != logged_page_) {
        logged_page_ = index;
        log_line("settings", "page " + std::to_string(index));
    }
    // An index past the table shows the `unknown_page_` label instead of a page. The label lies in
    // the scroll area, which stays visible for every index but About.
    const bool known = index < kSettingsPages.size();
    unknown_page_->setVisible(!known);
    SettingsPage* shown = known ? page(index) : nullptr;
    if (known && !shown) {
        if (const auto factory = factories_.find(index); factory != factories_.end()) {
            if (index == kAboutPage) {
                shown = factory->second(*workspace_, about_holder_);
                about_holder_->layout()->addWidget(shown);
            } else {
                shown = factory->second(*workspace_, scroll_->widget());
                // The last item is the stretch. With the label, one page and the stretch,
                // `count()` is 3 and the new page goes in at 2, before the stretch.
                scroll_column_->insertWidget(scroll_column_->count() - 1, shown);
            }
            pages_[index] = shown;
        }
    }
    for (const auto& [other, view] : pages_) {
        if (view && view != shown) view->hide();
    }
    scroll_->setVisible(index != kAboutPage);
    about_holder_->setVisible(index == kAboutPage);
    if (shown) {
        shown->show();
        shown->sync(state);
    }
}

void SettingsWindow::sync_colors(const WorkspaceState& state) {
    // Read afresh on each pass, so changed kit colours enter the comparison below even when the
    // settings stay the same.
    const SettingsWindowColors kit{kit_color("background"), kit_color("border"),
                                   kit_color("title_bar.background"), kit_color("border"),
                                   kit_color("secondary.background")};
    const SettingsWindowColors colors = settings_window_colors(state.current_settings.colors, kit);
    if (colors != colors_) {
        colors_ = colors;
        panel_->set_colors(to_qcolor(colors.panel), to_qcolor(colors.border));
        title_bar_->set_colors(to_qcolor(colors.bars), to_qcolor(colors.divider));
        footer_->set_colors(to_qcolor(colors.bars), to_qcolor(colors.divider));
    }
    // Outside the comparison because this fill does not come from `colors`: it can change while
    // `colors_` stays equal. `set_colors` itself skips the repaint when nothing changed.
    nav_->set_colors(to_qcolor(chrome_background_color()), to_qcolor(colors.divider));
    // The fade of a close is immediate: the window is drawn fully transparent until it ends.
    set_scrim(state.settings_closing ? QColor(Qt::transparent)
                                     : palette_qcolor(PaletteToken::Scrim));
}

// Shows either the path or the error, never both. The stored error is put into the translated
// sentence, so "disk full" reads "not saved: disk full" where the text is left in English.
void SettingsWindow::sync_footer(const WorkspaceState& state) {
    const bool failed = state.settings_save_error.has_value();
    saved_to_->setVisible(!failed);
    save_error_->setVisible(failed);
    if (failed) {
        const QString text =
            qs(tr_named("not saved: {error}", {{"error", *state.settings_save_error}}));
        save_error_->setText(text);
        save_error_->setToolTip(text);  // a long error is cut at the buttons
    }
}

// Brings the whole window in line with the state and is the one place that does so. With the
// settings closed it only hides the window and resets the logged page. While `settings_closing` is
// set the window is still synced, but its panel is hidden and its scrim transparent.
void SettingsWindow::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    if (!state.settings_open) {
        if (isVisible()) hide();
        logged_page_ = -1;
        return;
    }
    // Without a stored geometry the size starts from 880 by 600, and `settings_panel_size` decides
    // the result. Rounding gives whole pixels, so a height of 600.5 becomes 601.
    const FloatGeom size =
        settings_panel_size(state.settings_geometry.value_or(FloatGeom{0, 0, 880, 600}));
    panel_->setFixedSize(qRound(size.w), qRound(size.h));
    panel_->setVisible(!state.settings_closing);
    // Has to come before the rows, which take `colors_.selected` from what it stores.
    sync_colors(state);
    sync_settings_nav_rows(nav_rows_, state.settings_search, state.settings_page,
                           to_qcolor(colors_.selected), palette_qcolor(PaletteToken::Hover));
    if (KitLineEdit* search = workspace_->inputs().settings_search_input;
        search && search->text().toStdString() != state.settings_search) {
        // Written only on a difference: `setText` moves the cursor to the end even for an equal
        // text, which would disturb typing in the middle of a word.
        search->setText(qs(state.settings_search));
    }
    show_page(state);
    sync_footer(state);
    // Comes before the confirm layer is raised, so the question ends on top whatever this does to
    // the stacking.
    present_overlay(*this, state.overlay_moves, kSettingsOverlayId);
    // A question asked from a page (run as administrator, uninstall) stays above the window.
    if (state.pending_confirm) {
        if (QWidget* confirm = workspace_->overlays()->layer(OverlayKind::confirm)) confirm->raise();
    }
}

// The pages are registered before the overlay host gets the window, because `show_page` leaves the
// body empty for a page without a factory. The workspace's view is the window's parent and so owns
// it.
void install_settings_window(StoryWorkspace& workspace) {
    auto* window = new SettingsWindow(&workspace, workspace.view());
    register_settings_pages(*window);
    follow_language_changes(workspace);
    // Ready before the Appearance page is first shown, so it never waits for the fonts.
    scan_font_families(&workspace, [handle = QPointer<StoryWorkspace>(&workspace)] {
        // The update changes nothing in the state and is run for the refresh it brings. The
        // pointer is checked because the scan may end after the workspace is gone.
        if (handle) handle->update([](WorkspaceState&) {});
    });
    workspace.overlays()->add(OverlayKind::settings_window, window);
}

}  // namespace tovimar
