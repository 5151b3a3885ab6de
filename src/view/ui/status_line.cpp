#include "view/ui/status_line.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <algorithm>

#include "data/app_log.h"
#include "data/translation.h"
#include "kit/icon_button.h"
#include "kit/kit_colors.h"
#include "kit/qt_text.h"
#include "view/model/folder_group.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

constexpr int kSideMargin = 8;
constexpr int kGap = 4;

IconButton* dock_button(const char* id, StrokeIcon icon, const char* tooltip, QWidget* parent) {
    auto* button = new IconButton(id, icon, StatusLine::kButtonSide, StatusLine::kIconPx,
                                  palette_qcolor(PaletteToken::Text), parent);
    button->setToolTip(qs(tr(tooltip)));
    return button;
}

QLabel* status_label(const char* id, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(id);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    return label;
}

// The left and right parts take equal shares of the room beside the message, so the message
// stays in the middle of the bar.
QHBoxLayout* status_part(QHBoxLayout* bar, QWidget* owner) {
    auto* box = new QWidget(owner);
    auto* part = new QHBoxLayout(box);
    part->setContentsMargins(0, 0, 0, 0);
    part->setSpacing(kGap);
    bar->addWidget(box, 1);
    return part;
}

PanePtr active_pane(const WorkspaceState& state) {
    if (!state.center_shell || !state.pane_selection) return nullptr;
    return state.center_shell->pane_entity_by_id(state.pane_selection->active_pane_id);
}

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QWidget(parent) {
    setObjectName("status-bar");
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    toggle_left_ = dock_button("toggle-left", StrokeIcon::panel_left, "Toggle side dock", this);
    folder_label_ = status_label("status-folder-label", this);
    folder_label_->setText(qs(tovimar::tr("Folder")));
    folder_size_ = status_label("status-folder-size", this);
    folder_size_->setText(qs(folder_group_value(nullptr)));
    auto* separator = new QWidget(this);
    separator->setObjectName("status-separator");
    separator->setFixedSize(1, 12);
    separator->setAttribute(Qt::WA_StyledBackground);
    toggle_bottom_ = dock_button("toggle-bottom", StrokeIcon::panel_bottom, "Bottom dock", this);
    toggle_right_ = dock_button("toggle-right", StrokeIcon::panel_right, "Preview dock", this);

    message_ = status_label("status-message", this);
    message_->setAlignment(Qt::AlignCenter);
    message_->setMaximumWidth(kMessageMaxWidth);
    message_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    apply_fonts();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    layout->setSpacing(0);
    QHBoxLayout* left = status_part(layout, this);
    left->addWidget(toggle_left_);
    left->addWidget(separator);
    left->addWidget(folder_label_);
    left->addWidget(folder_size_);
    left->addStretch(1);
    layout->addWidget(message_);
    QHBoxLayout* right = status_part(layout, this);
    right->addStretch(1);
    right->addWidget(toggle_bottom_);
    right->addWidget(toggle_right_);
}

void StatusLine::set_message(const std::string& text) {
    const QString next = QString::fromStdString(text);
    if (next == message_text_) return;
    message_text_ = next;
    show_elided();
}

void StatusLine::set_folder_size(const std::string& text) {
    const QString next = qs(text);
    if (next != folder_size_->text()) folder_size_->setText(next);
}

QString StatusLine::folder_size() const { return folder_size_->text(); }

void StatusLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    show_elided();
}

void StatusLine::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {  // the family follows the app's
        apply_fonts();
        show_elided();
    }
}

void StatusLine::apply_fonts() {
    QFont font = this->font();
    // Qt takes whole pixels only; points carry the half pixel.
    font.setPointSizeF(kMessagePx * 72.0 / std::max(1, logicalDpiY()));
    for (QLabel* label : {message_, folder_label_, folder_size_}) label->setFont(font);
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
    // Each new folder group is recorded in the app log with the folder it is for.
    const auto show = [source, line, logged = std::make_shared<std::string>()] {
        if (!source) return;
        const WorkspaceState& state = source->state();
        line->set_message(status_message(state));
        const PanePtr pane = active_pane(state);
        const std::string value = folder_group_value(pane.get());
        line->set_folder_size(value);
        std::string record = value + " " + (pane ? pane->location.current_location : "");
        if (record != *logged) log_line("folder", *logged = std::move(record));
    };
    QObject::connect(&workspace, &StoryWorkspace::refreshed, line, show);
    const auto act = [source](std::function<void(WorkspaceState&)> change) {
        if (source) source->update(change);
    };
    QObject::connect(line->toggle_left(), &QAbstractButton::clicked, line, [act] {
        act([](WorkspaceState& s) { toggle_dock(s.dock_layout, DockPlacement::left); });
    });
    QObject::connect(line->toggle_right(), &QAbstractButton::clicked, line, [act] {
        act([](WorkspaceState& s) { toggle_dock(s.dock_layout, DockPlacement::right); });
    });
    QObject::connect(line->toggle_bottom(), &QAbstractButton::clicked, line,
                     [act] { act(defer_layout_change); });
    show();
}

}  // namespace tovimar
