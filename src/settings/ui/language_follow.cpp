/*
 * Rewrites the texts already stored in live widgets when the language column changes. Each refresh
 * compares the current column with the last one seen; on a change every widget of every top-level
 * window goes through turn_widget, which maps a shown text back to its key and on to the new
 * language. The key is kept in a property of the widget for the next change. Text that no key
 * accounts for is left as it is.
 */
#include "settings/ui/language_follow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabBar>
#include <QVariantHash>

#include "data/retranslation.h"
#include "data/translation.h"
#include "kit/turns_texts.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// Sets only a text that differs, so untouched widgets get no needless update.
template <typename Get, typename Set>
void turn(const TextTurn& to, Get get, Set set) {
    const QString shown = get();
    const QString next = to(shown);
    if (next != shown) set(next);
}

void turn_texts_of(const TextTurn& to, QWidget* widget) {
    turn(to, [&] { return widget->toolTip(); }, [&](const QString& t) { widget->setToolTip(t); });
    // Asked first, so a widget that is both TurnsTexts and, say, a label turns its own texts and
    // is not handled twice.
    if (auto* own = dynamic_cast<TurnsTexts*>(widget)) {
        own->turn_texts(to);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        turn(to, [&] { return label->text(); }, [&](const QString& t) { label->setText(t); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        turn(to, [&] { return button->text(); }, [&](const QString& t) { button->setText(t); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        turn(to, [&] { return edit->placeholderText(); },
             [&](const QString& t) { edit->setPlaceholderText(t); });
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            turn(to, [&] { return tabs->tabText(i); }, [&](const QString& t) { tabs->setTabText(i, t); });
            turn(to, [&] { return tabs->tabToolTip(i); },
                 [&](const QString& t) { tabs->setTabToolTip(i, t); });
        }
    }
    for (QAction* action : widget->actions()) {
        turn(to, [&] { return action->text(); }, [&](const QString& t) { action->setText(t); });
        turn(to, [&] { return action->toolTip(); }, [&](const QString& t) { action->setToolTip(t); });
    }
}

// Which key each text a widget shows was turned from, so a text several keys share ("Größe":
// "Size" and "size") turns back into the one it came from.
constexpr const char* kTurnedFrom = "turnedFrom";

void turn_widget(const Retranslation& turned, QWidget* widget) {
    const QVariantHash before = widget->property(kTurnedFrom).toHash();
    QVariantHash after;
    const TextTurn to = [&](const QString& text) {
        if (text.isEmpty()) return text;
        const std::string shown = text.toStdString();
        std::optional<std::string> key;
        // The remembered key is used only if it really gives the shown text; otherwise key_of
        // searches by the text alone.
        if (const auto known = before.constFind(text);
            known != before.cend() && turned.shows(known->toString().toStdString(), shown)) {
            key = known->toString().toStdString();
        } else if (const std::optional<std::string_view> found = turned.key_of(shown)) {
            key = std::string(*found);
        }
        if (!key) return text;
        const QString next = QString::fromStdString(turned.turned(*key));
        // Stored under the new text, because the next change looks up what the widget shows by
        // then.
        after.insert(next, QString::fromStdString(*key));
        return next;
    };
    turn_texts_of(to, widget);
    // Also written when only `before` had entries, so keys of texts now gone are dropped.
    if (!after.isEmpty() || !before.isEmpty()) widget->setProperty(kTurnedFrom, after);
}

}  // namespace

void apply_kit_locale(uint8_t column) {
    QLocale::setDefault(QLocale(column == 1 ? "zh_CN" : column == 2 ? "zh_TW" : "en"));
}

void follow_language_changes(StoryWorkspace& workspace) {
    // Shared with the lambda, so it survives between refreshes as the column the widgets were last
    // turned to.
    auto shown = std::make_shared<uint8_t>(current_language_column());
    QObject::connect(&workspace, &StoryWorkspace::refreshed, &workspace, [shown] {
        const uint8_t now = current_language_column();
        if (now == *shown) return;
        // Needs the old column, so it is built before `*shown` moves on.
        const Retranslation turned(*shown, now);
        *shown = now;
        apply_kit_locale(now);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            turn_widget(turned, top);
            for (QWidget* widget : top->findChildren<QWidget*>()) turn_widget(turned, widget);
        }
    });
}

}  // namespace tovimar
