#include "view/ui/status_line.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <algorithm>

#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

constexpr int kSideMargin = 8;

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QWidget(parent) {
    setObjectName("status-bar");
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    message_ = new QLabel(this);
    message_->setObjectName("status-message");
    message_->setAlignment(Qt::AlignCenter);
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(false);
    message_->setMaximumWidth(kMessageMaxWidth);
    message_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QFont font = message_->font();
    // Qt takes whole pixels only; points carry the half pixel.
    font.setPointSizeF(kMessagePx * 72.0 / std::max(1, logicalDpiY()));
    message_->setFont(font);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(message_);
    layout->addStretch(1);
}

void StatusLine::set_message(const std::string& text) {
    const QString next = QString::fromStdString(text);
    if (next == message_text_) return;
    message_text_ = next;
    show_elided();
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    show_elided();
}

void StatusLine::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) show_elided();  // the family follows the app's
}

void StatusLine::show_elided() {
    const int room = std::min(kMessageMaxWidth, std::max(0, width() - 2 * kSideMargin));
    const QString shown =
        QFontMetrics(message_->font()).elidedText(message_text_, Qt::ElideRight, room);
    message_->setText(shown);
}

void install_status_line(StoryWorkspace& workspace) {
    auto* line = new StatusLine;
    workspace.set_status_line(line);
    QPointer<StoryWorkspace> source(&workspace);
    QObject::connect(&workspace, &StoryWorkspace::refreshed, line, [source, line] {
        if (source) line->set_message(status_message(source->state()));
    });
    line->set_message(status_message(workspace.state()));
}

}  // namespace tovimar
