/*
 * Shows the theme families as cards in as many columns as the width allows. Presses on a card go
 * to the workspace as commands and change no widget directly; `sync` later reads the settings
 * back, recolours each card and notes the active preview. The grid paints the ring around that
 * preview itself, so it needs the pointer `sync` left behind. Each card keeps one cached palette
 * per mode, which its preview and its chips share.
 */
#include "settings/ui/theme_family_grid.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <optional>

#include "data/translation.h"
#include "kit/kit_colors.h"
#include "kit/pressable_box.h"
#include "kit/qt_text.h"
#include "kit/settings_blocks.h"
#include "settings/app_palette.h"
#include "settings/theme_families.h"
#include "settings/ui/color_dot.h"
#include "settings/ui/text_link.h"
#include "workspace/appearance_commands.h"
#include "workspace/theme_mode.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

constexpr int kCardWidth = 148;
constexpr int kPadding = 14;
constexpr int kGap = 12;

namespace {

const PaletteOverrides* overrides_of(const AppSettings& settings, std::string_view id,
                                     std::string_view mode) {
    // Overrides are stored per family and mode under "id:mode", so a family with the id "x" has
    // its dark overrides under "x:dark".
    const auto entry = settings.theme_overrides.find(std::string(id) + ":" + std::string(mode));
    return entry == settings.theme_overrides.end() ? nullptr : &entry->second;
}

// The family's palette for one mode, rebuilt only when the mode or its overrides change.
class CachedPalette {
public:
    // The id is not part of the cache test, so one instance must serve a single family. The
    // reference stays valid until the next call that rebuilds.
    const AppPalette& get(std::string_view id, bool dark, const PaletteOverrides* overrides) {
        // No overrides and an empty set count as the same, so going from one to the other rebuilds
        // nothing.
        PaletteOverrides now = overrides ? *overrides : PaletteOverrides{};
        if (!palette_ || dark != dark_ || now != overrides_) {
            palette_ = build_palette(id, dark, overrides);
            dark_ = dark;
            overrides_ = std::move(now);
        }
        return *palette_;
    }

private:
    std::optional<AppPalette> palette_;
    bool dark_ = false;
    PaletteOverrides overrides_;
};

QColor token_color(const AppPalette& palette, PaletteToken token) { return to_qcolor(palette[token]); }

class FamilyPreview : public PressableBox {
public:
    FamilyPreview(const QString& id, QWidget* parent)
        : PressableBox(id, QSize(kCardWidth, 92), parent) {}
    void set_palette(const AppPalette& palette) {
        // An equal palette schedules no repaint, which keeps repeated syncs cheap.
        if (palette_ && *palette_ == palette) return;
        palette_ = palette;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!palette_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppPalette& p = *palette_;
        // Half a pixel inwards, so that the 1 px outline falls on whole pixels and stays inside
        // the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath clip;
        clip.addRoundedRect(box, 8, 8);
        painter.setClipPath(clip);
        painter.fillRect(rect(), token_color(p, PaletteToken::Bg));
        const qreal strip = width() * 0.3;
        painter.fillRect(QRectF(0, 0, strip, height()), token_color(p, PaletteToken::Chrome));
        // The bars fill what the strip leaves, with 6 px on either side. At a width of 148 the
        // strip takes 44.4, the column starts at 50.4 and is 91.6 wide, so the 0.70 bar is about
        // 64 px long.
        const qreal column_x = strip + 6;
        const qreal column_w = width() - column_x - 6;
        const std::pair<qreal, PaletteToken> bars[] = {{0.70, PaletteToken::Text},
                                                       {0.50, PaletteToken::Muted},
                                                       {0.85, PaletteToken::Accent},
                                                       {0.40, PaletteToken::Faint}};
        // The four bars are 5 px high and start at 6, 16, 26 and 36.
        qreal y = 6;
        painter.setPen(Qt::NoPen);
        for (const auto& [share, token] : bars) {
            painter.setBrush(token_color(p, token));
            painter.drawRoundedRect(QRectF(column_x, y, column_w * share, 5), 3, 3);
            y += 10;
        }
        // The clip follows the same path as the outline and would cut off the outer half of its
        // stroke.
        painter.setClipping(false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette_qcolor(PaletteToken::BorderStrong), 1));
        painter.drawRoundedRect(box, 8, 8);
    }

private:
    std::optional<AppPalette> palette_;
};

}  // namespace

// One family's card: preview on top, then the name, the two mode chips and the edit link. The
// press handlers hold a guarded workspace pointer and their own copy of the id, so a press after
// the workspace is gone does nothing.
class FamilyCard : public QWidget {
public:
    FamilyCard(StoryWorkspace& workspace, const ThemeFamily& family, QWidget* parent)
        : QWidget(parent), id_(family.id) {
        setFixedWidth(kCardWidth);
        const QString id = qs(std::string(family.id));
        const QPointer<StoryWorkspace> handle = &workspace;
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        preview_ = new FamilyPreview("tcard-tp-" + id, this);
        preview_->on_press = [handle, family_id = id_] {
            if (handle) handle->update([&](WorkspaceState& s) { set_theme_family(s, family_id, note_now()); });
        };
        column->addWidget(preview_);
        auto* under = new QWidget(this);
        auto* under_column = new QVBoxLayout(under);
        under_column->setContentsMargins(2, 6, 2, 0);
        under_column->setSpacing(2);
        QLabel* name = settings_text(qs(std::string(family.name)), 12, QFont::Normal,
                                     "settings-label", under);
        // With no minimum and an ignored size hint, a long name is cut to the card instead of
        // widening it.
        name->setMinimumWidth(0);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        under_column->addWidget(name);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        // The chips' own margins count towards the gap: 5 - 4 + 5 leaves 6 px between the two
        // dots.
        row->setSpacing(6 - 10);  // the chips keep 5 px for their ring on either side
        // Takes back the first chip's ring margin, so that its dot and not its ring starts at the
        // row's left edge.
        row->addSpacing(-5);
        for (const char* mode : {"light", "dark"}) {
            auto* chip = new ColorDot("tcard-" + id + "-" + mode, 12, under);
            QObject::connect(chip, &ColorDot::pressed, chip, [handle, family_id = id_, mode] {
                if (!handle) return;
                handle->update([&](WorkspaceState& s) {
                    // A chip asks for one definite mode, so following the system ends in the same
                    // update that sets the family and the mode.
                    s.current_settings.follow_system = false;
                    set_theme_family(s, family_id, note_now());
                    set_theme_mode(s, mode);
                });
            });
            row->addWidget(chip);
            chips_.push_back(chip);
        }
        row->addStretch(1);
        auto* edit = new TextLink("tcard-edit-" + id, qs(tovimar::tr("Edit")), 11.5,
                                  "settings-link", under);
        QObject::connect(edit, &TextLink::pressed, edit, [handle, family_id = id_] {
            if (!handle) return;
            handle->update([&](WorkspaceState& s) {
                set_theme_family(s, family_id, note_now());
                s.token_editor_open = true;
            });
        });
        row->addWidget(edit);
        under_column->addLayout(row);
        column->addWidget(under);
    }

    // True when this card is the active family's.
    bool sync(const AppSettings& settings) {
        const bool dark = settings.appearance == "dark";
        const std::string_view mode = dark ? "dark" : "light";
        // The bool serves as the index: 0 is light and 1 is dark, the same order as the chips.
        preview_->set_palette(current_[dark].get(id_, dark, overrides_of(settings, id_, mode)));
        const bool active = settings.theme_family == id_;
        for (int i = 0; i < 2; ++i) {
            const bool chip_dark = i == 1;
            const AppPalette& palette = current_[chip_dark].get(
                id_, chip_dark, overrides_of(settings, id_, chip_dark ? "dark" : "light"));
            chips_[i]->set_fill(token_color(palette, PaletteToken::Bg));
            // At most one chip of the whole grid is marked: the family must be the active one and
            // the chip's mode the current one.
            chips_[i]->set_marked(active && chip_dark == dark);
        }
        return active;
    }
    QWidget* preview() const { return preview_; }

private:
    std::string id_;
    FamilyPreview* preview_ = nullptr;
    std::vector<ColorDot*> chips_;
    CachedPalette current_[2];  // light, dark
};

ThemeFamilyGrid::ThemeFamilyGrid(StoryWorkspace& workspace, QWidget* parent) : QWidget(parent) {
    setObjectName("theme-family-grid");
    for (const ThemeFamily& family : theme_families())
        cards_.push_back(new FamilyCard(workspace, family, this));
    lay_out();
}

void ThemeFamilyGrid::sync(const WorkspaceState& state) {
    // Cleared first, so that no ring remains when no card matches the settings' family.
    active_ = nullptr;
    for (FamilyCard* card : cards_) {
        if (card->sync(state.current_settings)) active_ = card->preview();
    }
    // The ring belongs to the grid's own painting, so a repaint of the cards alone would not move
    // it.
    update();
}

void ThemeFamilyGrid::resizeEvent(QResizeEvent*) { lay_out(); }

// Places the cards by hand, row by row, all as tall as the tallest one. The height set at the end
// may cause another resize and so another call, but the result depends on the width and not on the
// height, so it settles.
void ThemeFamilyGrid::lay_out() {
    // The last card of a row needs no gap after it, hence the added `kGap`. At a width of 500 this
    // gives (500 - 28 + 12) / 160 = 3 cards. The minimum of 1 keeps a very narrow grid from
    // dividing by zero below.
    const int per_row = std::max(1, (width() - 2 * kPadding + kGap) / (kCardWidth + kGap));
    int card_height = 0;
    for (FamilyCard* card : cards_) card_height = std::max(card_height, card->sizeHint().height());
    for (size_t i = 0; i < cards_.size(); ++i) {
        // With 3 cards per row, the card at index 4 is in column 1 of row 1, so its x is 14 + 160
        // = 174.
        const int x = kPadding + int(i % per_row) * (kCardWidth + kGap);
        const int y = kPadding + int(i / per_row) * (card_height + kGap);
        cards_[i]->setGeometry(x, y, kCardWidth, card_height);
    }
    // Rounded up so that a part-filled row counts: 7 cards at 3 per row give (7 + 2) / 3 = 3 rows.
    const int rows = int((cards_.size() + per_row - 1) / per_row);
    setFixedHeight(2 * kPadding + rows * card_height + std::max(0, rows - 1) * kGap);
}

void ThemeFamilyGrid::paintEvent(QPaintEvent*) {
    if (!active_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette_qcolor(PaletteToken::Accent), 2));
    // The preview is a child of its card, so its position must be mapped into the grid's
    // coordinates.
    const QRect box(active_->mapTo(this, QPoint(0, 0)), active_->size());
    // The ring runs 4 px outside the preview and its 2 px pen adds one more; these 5 px fit within
    // the 12 px gap between cards and the 14 px padding.
    painter.drawRoundedRect(QRectF(box).adjusted(-4, -4, 4, 4), 10, 10);
}

}  // namespace tovimar
