#include "pane/ui/path_completion_list.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/kit_colors.h"
#include "kit/qt_text.h"
#include "platform/paths.h"
#include "settings/ui/theme_apply.h"

namespace tovimar {

namespace {

constexpr int kRowHeight = 22;
constexpr int kMaxHeight = 220;

class CompletionRow : public QWidget {
public:
    CompletionRow(const QString& name, const PathCompletion& completion,
                  std::function<void()> pressed, QWidget* parent)
        : QWidget(parent), pressed_(std::move(pressed)) {
        setObjectName(name);
        setFixedHeight(kRowHeight);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::NoFocus);
        std::string label = PathRules::last_component(completion.path);
        if (label.empty()) label = completion.path;
        if (completion.is_dir) label += "/";
        text_ = qs(label);
        folder_ = completion.is_dir;
    }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (underMouse()) painter.fillRect(rect(), palette_qcolor(PaletteToken::Hover));
        QFont font = painter.font();
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(palette_qcolor(folder_ ? PaletteToken::Text : PaletteToken::Muted));
        painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, text_);
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        if (event->button() == Qt::LeftButton) pressed_();
    }

private:
    std::function<void()> pressed_;
    QString text_;
    bool folder_ = false;
};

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
        for (size_t n = 0; n < shown_.size(); ++n) {
            const std::string path = shown_[n].path;
            rows_layout_->addWidget(new CompletionRow(QStringLiteral("path-cmp-%1-%2").arg(id).arg(n),
                                                      shown_[n],
                                                      [this, path] { chosen_(path); }, rows_));
        }
        rows_layout_->addStretch(1);
        const QString background = to_qcolor(chrome_background_color()).name();
        setStyleSheet(QStringLiteral("QScrollArea { border: 1px solid %1; background: %2; }"
                                     "QWidget#qt_scrollarea_viewport, QWidget#path-cmp-rows "
                                     "{ background: %2; }")
                          .arg(palette_qcolor(PaletteToken::Border).name(), background));
    }
    const int height = std::min(kMaxHeight, int(shown_.size()) * kRowHeight + 4);
    setGeometry(0, top, parentWidget()->width(), height);
    show();
    raise();
}

}  // namespace tovimar
