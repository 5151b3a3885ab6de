#include "pane/ui/path_completion_list.h"

#include <QVBoxLayout>
#include <algorithm>

#include "kit/applied_palette.h"
#include "kit/kit_colors.h"
#include "kit/path_component_row.h"
#include "kit/qt_text.h"
#include "kit/theme_follow.h"

namespace tovimar {

namespace {

constexpr int kMaxHeight = 220;

}  // namespace

PathCompletionList::PathCompletionList(std::shared_ptr<MidColumnPanel> pane,
                                       std::function<void(const std::string&)> chosen,
                                       QWidget* parent)
    : QScrollArea(parent), pane_(std::move(pane)), chosen_(std::move(chosen)) {
    setObjectName("path-cmp-" + qs(pane_->id));
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    follow_theme_sheet(this, [] {
        const QString background = to_qcolor(chrome_background_color()).name();
        return QStringLiteral(
                   "QScrollArea { border: 1px solid %1; background: %2; }"
                   "QWidget#qt_scrollarea_viewport, QWidget#path-cmp-rows "
                   "{ background: %2; }")
            .arg(palette_qcolor(PaletteToken::Border).name(), background);
    });
    rows_ = new QWidget(this);
    rows_->setObjectName("path-cmp-rows");
    rows_layout_ = new QVBoxLayout(rows_);
    rows_layout_->setContentsMargins(1, 1, 1, 1);
    rows_layout_->setSpacing(0);
    setWidget(rows_);
    hide();
}

void PathCompletionList::sync(int top) {
    const PaneInputState& input = pane_->input;
    const bool shown = input.path_edit && !input.path_edit_completions.empty();
    if (!shown) {
        hide();
        return;
    }
    if (input.path_edit_completions != shown_) {
        shown_ = input.path_edit_completions;
        while (QLayoutItem* item = rows_layout_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        const QString id = qs(pane_->id);
        const int rem = fontInfo().pixelSize();
        for (size_t n = 0; n < shown_.size(); ++n) {
            const std::string path = shown_[n].path;
            rows_layout_->addWidget(path_component_row(
                QStringLiteral("path-cmp-%1-%2").arg(id).arg(n), path, shown_[n].is_dir, rem,
                [this, path] { chosen_(path); }, rows_));
        }
        rows_layout_->addStretch(1);
    }
    const int height = std::min(kMaxHeight, int(shown_.size()) * path_component_row_height + 4);
    setGeometry(0, top, parentWidget()->width(), height);
    show();
    raise();
}

}  // namespace tovimar
