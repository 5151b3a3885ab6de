#include "platform/appearance_watch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <atomic>
#include <cstdlib>

#include "platform/portal_values.h"

namespace tovimar {

namespace {

// Receives the portal's signal on the watch's own thread.
class PortalSettingReceiver : public QObject {
    Q_OBJECT
public:
    std::function<void(const QString&, const QString&, const QVariant&)> changed;

public slots:
    // The whole message: QtDBus 6.4 refuses a slot typed (QString, QString, QDBusVariant).
    void setting_changed(const QDBusMessage& message) {
        const QList<QVariant> args = message.arguments();
        if (changed && args.size() == 3) changed(args[0].toString(), args[1].toString(), args[2]);
    }
};

}  // namespace

struct SystemAppearanceWatch::Listener {
    QThread thread;
    QObject home;  // on the watch's maker's thread: the callbacks run there
    PortalSettingReceiver* receiver = new PortalSettingReceiver;
    QString bus_name;
};

SystemAppearanceWatch::SystemAppearanceWatch(
    std::function<void(std::optional<SystemAppearance>)> on_scheme,
    std::function<void(bool)> on_motion)
    : listener_(std::make_unique<Listener>()) {
    static std::atomic<unsigned> serial{0};
    Listener& l = *listener_;
    l.bus_name = QStringLiteral("tovimar-appearance-%1").arg(serial.fetch_add(1));
    l.receiver->changed = [home = &l.home, on_scheme = std::move(on_scheme),
                           on_motion = std::move(on_motion)](
                              const QString& group, const QString& key, const QVariant& value) {
        if (on_scheme && group == QLatin1String("org.freedesktop.appearance") &&
            key == QLatin1String("color-scheme")) {
            const std::optional<SystemAppearance> scheme = appearance_from_portal(value);
            QMetaObject::invokeMethod(home, [on_scheme, scheme] { on_scheme(scheme); },
                                      Qt::QueuedConnection);
        } else if (on_motion && group == QLatin1String("org.gnome.desktop.interface") &&
                   key == QLatin1String("enable-animations")) {
            const bool reduced = reduced_motion_from_portal(value);
            QMetaObject::invokeMethod(home, [on_motion, reduced] { on_motion(reduced); },
                                      Qt::QueuedConnection);
        }
    };
    l.thread.setObjectName(QStringLiteral("appearance-watch"));
    l.receiver->moveToThread(&l.thread);
    l.thread.start();
    // Connecting waits on the bus daemon: done on the watch's thread, never the maker's.
    QMetaObject::invokeMethod(
        l.receiver,
        [receiver = l.receiver, name = l.bus_name] {
            const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
            QDBusConnection bus =
                address && *address
                    ? QDBusConnection::connectToBus(QString::fromUtf8(address), name)
                    : QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
            if (!bus.isConnected()) return;
            bus.connect(QStringLiteral("org.freedesktop.portal.Desktop"),
                        QStringLiteral("/org/freedesktop/portal/desktop"),
                        QStringLiteral("org.freedesktop.portal.Settings"),
                        QStringLiteral("SettingChanged"), receiver,
                        SLOT(setting_changed(QDBusMessage)));
        },
        Qt::QueuedConnection);
}

SystemAppearanceWatch::~SystemAppearanceWatch() {
    Listener& l = *listener_;
    l.thread.quit();
    l.thread.wait();
    QDBusConnection::disconnectFromBus(l.bus_name);
    delete l.receiver;
}

}  // namespace tovimar

#include "appearance_watch.moc"
