/*
 * Builds a strip with a hint and two buttons and places it under the toolbar of a workspace that
 * is in chooser mode. install_chooser_banner reads the mode once, so chooser_args must be set
 * before it runs; in other modes it adds nothing. The buttons act only through
 * StoryWorkspace::update: one raises quit_requested, the other runs write_chooser_output on the
 * state. The colours are looked up at each paint, so a repaint is enough to show a new palette.
 */
#include "view/ui/chooser_banner.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include "commands/path_commands.h"
#include "data/translation.h"
#include "kit/font_px.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/qt_text.h"
#include "kit/text_lines.h"
#include "kit/theme_follow.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

ChooserBanner::ChooserBanner(StoryWorkspace* workspace, QWidget* parent) : QWidget(parent) {
    setObjectName("chooser-banner");
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 7, 1);  // 0.75 rem, 0.5 rem, the rule
    row->setSpacing(10);

    auto* label = new QLabel(qs(tovimar::tr("Chooser mode")), this);
    QFont strong = font_at_px(font(), 12.5, this);
    strong.setWeight(QFont::DemiBold);
    label->setFont(strong);
    follow_theme_role(label, PaletteToken::Text);
    auto* hint = new CutLine(
        qs(tovimar::tr("— pick a file and press Enter to return it to the caller. Esc cancels.")),
        font().family(), 12.5, PaletteToken::Muted, this);
    // Ignored takes the hint's text width out of the layout's minimum, so a narrow window shortens
    // the hint and not the buttons.
    hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* cancel = new KitButton(qs(tovimar::tr("Cancel")), ButtonStyle::plain, ButtonSize::small, this);
    cancel->setObjectName("chooser-cancel-banner");
    auto* choose = new KitButton(qs(tovimar::tr("Choose")), ButtonStyle::primary, ButtonSize::small, this);
    choose->setObjectName("chooser-confirm-banner");
    row->addWidget(label);
    row->addWidget(hint, 1);
    row->addWidget(cancel);
    row->addWidget(choose);

    QPointer<StoryWorkspace> source(workspace);
    // A cancelled chooser answers nothing: the window closes as the user would close it.
    connect(cancel, &QAbstractButton::clicked, this, [source] {
        if (source) source->update([](WorkspaceState& s) { s.quit_requested = true; });
    });
    connect(choose, &QAbstractButton::clicked, this, [source] {
        if (source) {
            source->update([](WorkspaceState& s) { write_chooser_output(s, note_now()); });
        }
    });
}

void ChooserBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette_qcolor(PaletteToken::WarnSoft));
    QColor rule = palette_qcolor(PaletteToken::Warn);
    // Scales the token's own alpha instead of replacing it: an opaque colour ends at 0.4, one at
    // 0.5 ends at 0.2.
    rule.setAlphaF(rule.alphaF() * 0.4);
    painter.fillRect(QRect(0, height() - 1, width(), 1), rule);
}

void install_chooser_banner(StoryWorkspace& workspace) {
    if (!workspace.state().chooser_args.active()) return;
    QWidget* view = workspace.view();
    auto* column = qobject_cast<QBoxLayout*>(view->layout());
    QWidget* toolbar = view->findChild<QWidget*>("toolbar-slot", Qt::FindDirectChildrenOnly);
    if (!column || !toolbar) return;
    // The index after the toolbar's. Were the toolbar slot not an item of this column, indexOf
    // would give -1 and the banner would go in at 0, the top.
    column->insertWidget(column->indexOf(toolbar) + 1, new ChooserBanner(&workspace, view));
}

}  // namespace tovimar
