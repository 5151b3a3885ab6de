/*
 * Keeps two texts apart in one line edit: `value_`, the family in force, and the visible text,
 * which may be a half-typed search. A pick from the popup or by Enter is written to both and then
 * announced with `chosen`. Refreshes come in through set_items and set_value, and losing focus
 * with the popup closed puts `value_` back, so an unfinished search is dropped.
 */
#include "settings/ui/font_select.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QMouseEvent>
#include <QStringListModel>

#include "data/translation.h"
#include "kit/qt_text.h"

namespace tovimar {

FontSelect::FontSelect(const QString& id, QWidget* parent) : QLineEdit(parent) {
    setObjectName(id);
    setFixedSize(220, 28);
    setPlaceholderText(qs(tovimar::tr("Search fonts...")));
    model_ = new QStringListModel(this);
    completer_ = new QCompleter(model_, this);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setFilterMode(Qt::MatchContains);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    completer_->setMaxVisibleItems(12);
    completer_->popup()->setObjectName(id + "-list");
    setCompleter(completer_);
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& family) {
                value_ = family;
                setText(family);
                emit chosen(family);
            });
    // Enter on a text that names a family chooses it, as a click on its row would.
    connect(this, &QLineEdit::returnPressed, this, [this] {
        const QString typed = text().trimmed();
        // Typed "geist mono" finds "Geist Mono" and takes the list's spelling; text equal to
        // `value_` or naming no family emits nothing.
        if (typed != value_ && model_->stringList().contains(typed, Qt::CaseInsensitive)) {
            for (const QString& family : model_->stringList()) {
                if (family.compare(typed, Qt::CaseInsensitive) == 0) {
                    value_ = family;
                    setText(family);
                    emit chosen(family);
                    return;
                }
            }
        }
    });
}

void FontSelect::set_items(const std::vector<std::string>& items) {
    QStringList list;
    list.reserve(qsizetype(items.size()));
    for (const std::string& item : items) list << qs(item);
    // Setting a list resets the model, so an equal one is not set again under an open popup.
    if (list != model_->stringList()) model_->setStringList(list);
}

bool FontSelect::popup_open() const { return completer_->popup()->isVisible(); }

void FontSelect::set_value(const std::string& value) {
    // Stored even when the text is left alone, so focusOutEvent restores the newest value.
    value_ = qs(value);
    if (popup_open() || hasFocus()) return;
    if (text() != value_) setText(value_);
}

void FontSelect::open_popup() {
    // An unchanged value is no search: the empty prefix lists every family, where the value itself
    // would list only the names containing it.
    completer_->setCompletionPrefix(text() == value_ ? QString() : text());
    completer_->complete();
}

void FontSelect::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled()) open_popup();
}

void FontSelect::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!popup_open()) setText(value_);
}

}  // namespace tovimar
