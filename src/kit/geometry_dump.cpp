#include "kit/geometry_dump.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace tovimar {

namespace {

void add_line(QString& out, const QString& id, const QRect& rect) {
    out += id + '\t' + QString::number(rect.x()) + '\t' + QString::number(rect.y()) + '\t' +
           QString::number(rect.width()) + '\t' + QString::number(rect.height()) + '\n';
}

QRect on_screen(const QWidget* widget, const QRect& rect) {
    return {widget->mapToGlobal(rect.topLeft()), rect.size()};
}

void dump_widget(QString& out, QWidget* widget) {
    if (!widget->isVisible()) return;
    if (!widget->objectName().isEmpty()) add_line(out, widget->objectName(), on_screen(widget, widget->rect()));
    if (const auto* painted = dynamic_cast<const PaintedIds*>(widget)) {
        for (const auto& [id, rect] : painted->painted_ids()) add_line(out, id, on_screen(widget, rect));
    }
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        for (QAction* action : menu->actions()) {
            if (!action->objectName().isEmpty() && action->isVisible()) {
                add_line(out, action->objectName(), on_screen(menu, menu->actionGeometry(action)));
            }
        }
    }
    for (QObject* child : widget->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) dump_widget(out, w);
    }
}

}  // namespace

void start_geometry_dump(QObject* owner) {
    const char* path = std::getenv("TOVIMAR_GEOMETRY_DUMP");
    if (!path || !*path) return;
    auto* timer = new QTimer(owner);
    auto last = std::make_shared<QString>();
    QObject::connect(timer, &QTimer::timeout, timer, [file = QString::fromLocal8Bit(path), last] {
        QString out;
        for (QWidget* top : QApplication::topLevelWidgets()) dump_widget(out, top);
        if (out == *last) return;
        *last = out;
        QFile tmp(file + ".tmp");
        if (!tmp.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        tmp.write(out.toUtf8());
        tmp.close();
        QFile::remove(file);
        (void)tmp.rename(file);
    });
    timer->start(200);
}

}  // namespace tovimar
