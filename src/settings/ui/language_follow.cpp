#include "settings/ui/language_follow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabBar>

#include "data/retranslation.h"
#include "data/translation.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

template <typename Get, typename Set>
void turn(const Retranslation& turned, Get get, Set set) {
    const QString shown = get();
    if (shown.isEmpty()) return;
    if (const std::optional<std::string> next = turned(shown.toStdString()))
        set(QString::fromStdString(*next));
}

void turn_widget(const Retranslation& turned, QWidget* widget) {
    turn(turned, [&] { return widget->toolTip(); }, [&](const QString& t) { widget->setToolTip(t); });
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        turn(turned, [&] { return label->text(); }, [&](const QString& t) { label->setText(t); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        turn(turned, [&] { return button->text(); }, [&](const QString& t) { button->setText(t); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        turn(turned, [&] { return edit->placeholderText(); },
             [&](const QString& t) { edit->setPlaceholderText(t); });
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            turn(turned, [&] { return tabs->tabText(i); }, [&](const QString& t) { tabs->setTabText(i, t); });
            turn(turned, [&] { return tabs->tabToolTip(i); },
                 [&](const QString& t) { tabs->setTabToolTip(i, t); });
        }
    }
    for (QAction* action : widget->actions()) {
        turn(turned, [&] { return action->text(); }, [&](const QString& t) { action->setText(t); });
        turn(turned, [&] { return action->toolTip(); }, [&](const QString& t) { action->setToolTip(t); });
    }
}

}  // namespace

void apply_kit_locale(uint8_t column) {
    QLocale::setDefault(QLocale(column == 1 ? "zh_CN" : column == 2 ? "zh_TW" : "en"));
}

void follow_language_changes(StoryWorkspace& workspace) {
    auto shown = std::make_shared<uint8_t>(current_language_column());
    QObject::connect(&workspace, &StoryWorkspace::refreshed, &workspace, [shown] {
        const uint8_t now = current_language_column();
        if (now == *shown) return;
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
