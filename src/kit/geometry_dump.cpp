#include "kit/geometry_dump.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <utility>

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
    if (!widget->objectName().isEmpty()) {
        const QRect rect = on_screen(widget, widget->rect());
        add_line(out, widget->objectName(), rect);
        // A selected segment or an on switch, for scripts that cannot see them.
        if (widget->property("selected").toBool()) add_line(out, widget->objectName() + "#checked", rect);
    }
    if (const auto* painted = dynamic_cast<const PaintedIds*>(widget)) {
        for (const auto& [id, rect] : painted->painted_ids())
            add_line(out, id, on_screen(widget, rect));
    }
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        for (QAction* action : menu->actions()) {
            if (!action->objectName().isEmpty() && action->isVisible()) {
                const QRect rect = on_screen(menu, menu->actionGeometry(action));
                add_line(out, action->objectName(), rect);
                // Check marks and disabled entries, for scripts that cannot see them.
                if (action->isChecked()) add_line(out, action->objectName() + "#checked", rect);
                if (!action->isEnabled()) add_line(out, action->objectName() + "#disabled", rect);
            }
        }
    }
    for (QObject* child : widget->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) dump_widget(out, w);
    }
}

// Writes the file a little after anything was painted, shown, hidden, moved or resized, so an
// idle program never wakes for it.
class GeometryDumpWriter : public QObject {
public:
    GeometryDumpWriter(QString file, QObject* parent) : QObject(parent), file_(std::move(file)) {
        timer_.setSingleShot(true);
        timer_.setInterval(200);  // no more often than a 200 ms poll would
        connect(&timer_, &QTimer::timeout, this, &GeometryDumpWriter::write);
    }

    void write_soon() {
        if (!timer_.isActive()) timer_.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Paint:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::Move:
            case QEvent::Resize:
                write_soon();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void write() {
        QString out;
        for (QWidget* top : QApplication::topLevelWidgets()) dump_widget(out, top);
        if (out == last_) return;
        // Replaced in one step: a reader between a remove and a rename would see nothing shown.
        QSaveFile file(file_);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(out.toUtf8());
        if (file.commit()) last_ = out;
    }

    QString file_;
    QString last_;
    QTimer timer_;
};

}  // namespace

void start_geometry_dump(QObject* owner) {
    const char* path = std::getenv("TOVIMAR_GEOMETRY_DUMP");
    if (!path || !*path) return;
    auto* writer = new GeometryDumpWriter(QString::fromLocal8Bit(path), owner);
    qApp->installEventFilter(writer);
    writer->write_soon();
}

}  // namespace tovimar
