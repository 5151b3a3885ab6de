#include "pane/ui/rename_input.h"

#include <QEvent>
#include <QFocusEvent>
#include <algorithm>

#include "kit/focus_return.h"
#include "kit/kit_line_edit.h"
#include "kit/qt_text.h"
#include "pane/pane_select_ops.h"
#include "pane/ui/pane_list_view.h"

namespace tovimar {

RenameInput::RenameInput(std::shared_ptr<MidColumnPanel> pane, PaneListView* list)
    : QObject(list),
      pane_(std::move(pane)),
      list_(list),
      input_(new KitLineEdit("rename-input-" + qs(pane_->id), {}, KitLineEdit::Echo::plain, list)) {
    input_->hide();
    input_->installEventFilter(this);
    connect(input_, &QLineEdit::textEdited, this,
            [this](const QString& text) { emit edited(text.toStdString()); });
    connect(input_, &QLineEdit::returnPressed, this, [this] { emit submitted(); });
}

std::optional<size_t> RenameInput::row_under_rename() const {
    const PaneRenameState& rename = pane_->rename;
    if (!rename.target) return std::nullopt;
    // The row is a file or a folder of that path, whichever comes first.
    const DisplayRows rows(*pane_);
    const std::optional<size_t> file = rows.index_of(PaneItemRef{*rename.target, false});
    const std::optional<size_t> folder = rows.index_of(PaneItemRef{*rename.target, true});
    if (file && folder) return std::min(*file, *folder);
    return file ? file : folder;
}

void RenameInput::hide_input() {
    filled_for_.reset();
    if (!input_->isVisible()) return;
    if (input_->hasFocus()) return_focus_upwards(list_);
    input_->hide();
}

void RenameInput::sync() {
    const std::optional<size_t> row = row_under_rename();
    const QRect cell = row ? list_->name_cell(*row) : QRect();
    if (!row || cell.isEmpty()) {
        // A row the listing has not reached yet: the rename waits for it, typing goes to the pane.
        hide_input();
        return;
    }
    PaneRenameState& rename = pane_->rename;
    const QString text = qs(rename.text);
    const int height = std::max(cell.height(), input_->sizeHint().height());
    input_->setGeometry(cell.left(), cell.center().y() - height / 2, cell.width(), height);
    if (filled_for_ != rename.target || rename.opened) {
        filled_for_ = rename.target;
        rename.opened = false;  // taken: F2 again starts over
        input_->setText(text);
        if (rename.text != rename.starting_name) {
            input_->end(false);
        } else if (rename.extension) {
            // The stem: everything before the last ".".
            input_->setSelection(0, int(text.size() - qs(*rename.extension).size() - 1));
        } else {
            input_->selectAll();
        }
        input_->show();
        input_->raise();
        input_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!input_->hasFocus() && input_->text() != text) input_->setText(text);
    input_->show();
}

bool RenameInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == input_ && event->type() == QEvent::FocusOut && input_->isVisible() &&
        pane_->rename.target) {
        // Another window or a menu taking the keyboard for a moment is not a press elsewhere.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            emit focus_lost();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tovimar
