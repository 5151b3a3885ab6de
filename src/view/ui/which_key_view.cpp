/*
 * Shows a card of go-to keys for as long as the workspace's goto_prefix_pending flag is set.
 * build() creates the widgets once, with the translated texts still empty; sync() runs on each
 * workspace refresh and either hides the card or fills in the texts and presents it. The flag is
 * the only switch: a press outside just clears it and leaves the hiding to the next sync().
 */
#include "view/ui/which_key_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <array>

#include "data/translation.h"
#include "kit/key_chip.h"
#include "kit/kit_colors.h"
#include "kit/overlay_host.h"
#include "kit/plain_parts.h"
#include "kit/qt_text.h"
#include "workspace/ui/overlay_drag.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// The same id goes to the base layer, to present_overlay along with the stored moves, and to
// begin_overlay_drag. They have to agree for a dragged card to be shown where it was left.
constexpr std::string_view kOverlayId = "whichkey-layer";
constexpr int kColumns = 3;

// `cap` is drawn as it stands, while `label` is a translation key that sync() looks up.
struct WhichKeyEntry {
    const char* cap;
    std::string_view label;
};

// Display only: no key is bound here, so a changed go-to key has to be changed in this table too.
// The order sets the grid position and the number in each cell's object name. The size is
// explicit: a thirteenth entry doesn't compile until the 12 is raised, and a missing one would
// leave a null `cap`.
constexpr std::array<WhichKeyEntry, 12> kEntries{{
    {"h", "Home"},
    {"c", "Config"},
    {"d", "Downloads"},
    {"D", "Desktop"},
    {"t", "Temp"},
    {"r", "Recycle Bin"},
    {"Space", "Path..."},
    {"g", "Top of list"},
    {"e", "Bottom of list"},
    {"1-6", "Pane 1-6"},
    {"n", "Next tab"},
    {"p", "Prev tab"},
}};


// A key cap with its label in `accent`, bold.
KeyChip* accent_cap(const QString& text, QWidget* parent) {
    auto* chip = new KeyChip(text, parent);
    chip->set_colors(palette_qcolor(PaletteToken::Bg), palette_qcolor(PaletteToken::Border),
                     palette_qcolor(PaletteToken::Accent));
    chip->set_text_weight(QFont::Bold);
    return chip;
}

// The header strip: its bottom border.
class WhichKeyHead : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // In the 36 px header this fills the row y = 35. The header layout's bottom margin of 1
        // keeps the child widgets off it.
        painter.fillRect(QRect(0, height() - 1, width(), 1), palette_qcolor(PaletteToken::Border));
    }
};

}  // namespace

// `workspace` must not be null, since its signal is connected here. The card starts hidden and
// appears at the first sync() that finds the prefix pending.
WhichKeyView::WhichKeyView(StoryWorkspace* workspace, QWidget* parent)
    : OverlayLayer(qs(std::string(kOverlayId)), Placement::bottom, parent),
      workspace_(workspace) {
    connect(this, &OverlayLayer::pressed_outside, this, [this] {
        if (workspace_) workspace_->update([](WorkspaceState& s) { s.goto_prefix_pending = false; });
    });
    connect(workspace, &StoryWorkspace::refreshed, this, &WhichKeyView::sync);
    build();
    hide();
}

// Runs once, from the constructor. labels_ is filled in the order of kEntries, and sync() relies
// on that when it uses one index for both.
void WhichKeyView::build() {
    auto* panel = new OverlayPanel("whichkey-panel", 12);
    panel->setFixedWidth(720);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = new WhichKeyHead(panel);
    header_->setObjectName("whichkey-head");
    header_->setFixedHeight(36);
    header_->setCursor(Qt::SizeAllCursor);
    // Routes the header's mouse events through eventFilter(), where a drag of the card begins.
    header_->installEventFilter(this);
    auto* head_row = new QHBoxLayout(header_);
    head_row->setContentsMargins(14, 0, 14, 1);
    head_row->setSpacing(8);
    head_row->addWidget(accent_cap("g", header_));
    title_ = plain_text({}, 12, PaletteToken::Text, header_);
    QFont title_font = title_->font();
    title_font.setWeight(QFont::DemiBold);
    title_->setFont(title_font);
    head_row->addWidget(title_);
    head_row->addStretch(1);
    auto* hint = new QHBoxLayout;
    hint->setSpacing(6);
    hint->addWidget(render_key_chip("Esc", header_));
    cancel_ = plain_text({}, 12, PaletteToken::Muted, header_);
    hint->addWidget(cancel_);
    head_row->addLayout(hint);
    column->addWidget(header_);

    auto* body = new QWidget(panel);
    body->setObjectName("whichkey-body");
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(14, 10, 14, 12);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(2);
    for (size_t i = 0; i < kEntries.size(); ++i) {
        auto* cell = new QWidget(body);
        cell->setObjectName(QString("whichkey-entry-%1").arg(i));
        cell->setFixedHeight(28);
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        KeyChip* cap = accent_cap(kEntries[i].cap, cell);
        cap->set_cap_size(22, 24);
        row->addWidget(cap);
        QLabel* label = plain_text({}, 12, PaletteToken::Text, cell);
        label->setMinimumWidth(0);
        // With the Ignored policy the layout disregards the text's own width, so a long
        // translation can't widen its column; the label takes whatever the key cap leaves free.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        labels_.push_back(label);
        row->addWidget(label, 1);
        // Fills row by row: index 7, "g", lands in row 2, column 1, both counted from 0.
        grid->addWidget(cell, static_cast<int>(i) / kColumns, static_cast<int>(i) % kColumns);
    }
    for (int c = 0; c < kColumns; ++c) grid->setColumnStretch(c, 1);
    column->addWidget(body);
    set_panel(panel);
}

void WhichKeyView::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    if (!state.goto_prefix_pending) {
        if (isVisible()) hide();
        return;
    }
    // The language may have changed since the last showing.
    title_->setText(trq("Go to..."));
    cancel_->setText(trq("cancel"));
    for (size_t i = 0; i < kEntries.size(); ++i) labels_[i]->setText(trq(kEntries[i].label));
    // Presented last, so the card comes up with its texts already in the current language.
    present_overlay(*this, state.overlay_moves, kOverlayId);
}

// Returning true consumes the event once it has been taken for a drag. Everything else must still
// reach the base class, which has a filter of its own.
bool WhichKeyView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header_ && begin_overlay_drag(workspace_, watched, event, kOverlayId)) {
        return true;
    }
    return OverlayLayer::eventFilter(watched, event);
}

// The view is given workspace.view() as its Qt parent, which is why the bare `new` has no matching
// delete here.
void install_which_key_view(StoryWorkspace& workspace) {
    workspace.overlays()->add(OverlayKind::which_key,
                              new WhichKeyView(&workspace, workspace.view()));
}

}  // namespace tovimar
