/*
 * Converts icon service images to pixmaps and tells views when more icons are ready. A view draws
 * with what it gets at once and uses on_system_icons_ready to learn when to ask again.
 */
#include "kit/system_icon_pixmaps.h"

#include <QImage>
#include <QTimer>

#include "kit/element_builders.h"
#include "kit/ui_wake_relay.h"
#include "ops/icon_service.h"

namespace tovimar {
QPixmap icon_image_pixmap(const IconImage& image, int px) {
    // Wraps the bytes without copying them, so the image must outlive the view; rows are taken as
    // tightly packed, 4 bytes per pixel.
    const QImage view(image.rgba.data(), static_cast<int>(image.width),
                      static_cast<int>(image.height), static_cast<int>(image.width) * 4,
                      QImage::Format_RGBA8888);
    // The aspect ratio is kept, so 64 × 32 at px 16 becomes 16 × 8.
    return QPixmap::fromImage(view.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QPixmap system_path_icon(const std::string& path, bool is_dir, int px) {
    const std::shared_ptr<IconService> service = icon_service();
    if (!service || path.empty()) return path_icon_pixmap(path, is_dir, nullptr, px);
    (void)service->shell_icon(path, is_dir, static_cast<uint32_t>(px));
    return path_icon_pixmap(path, is_dir, &service->memory(), px);
}

std::optional<QPixmap> application_icon(const std::string& icon_name, int px) {
    const std::shared_ptr<IconService> service = icon_service();
    if (!service) return std::nullopt;
    const std::shared_ptr<const IconImage> image =
        service->named_icon(icon_name, static_cast<uint32_t>(px));
    if (!image || image->width == 0) return std::nullopt;
    return icon_image_pixmap(*image, px);
}

void on_system_icons_ready(QObject* owner, std::function<void()> changed) {
    // A wake from the icon worker arms one check 160 ms later; a quiet worker costs nothing.
    auto* timer = new QTimer(owner);
    timer->setSingleShot(true);
    timer->setInterval(kIconPollMs);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [changed = std::move(changed), seen = shell_icons_ready_count()]() mutable {
                         const uint64_t now = shell_icons_ready_count();
                         if (now == seen) return;
                         seen = now;
                         changed();
                     });
    QObject::connect(&UiWakeRelay::instance(), &UiWakeRelay::woken, timer,
                     [timer](UiWakeTopic topic) {
                         // Starting a running timer would reset its interval, and steady wakes
                         // could then postpone the check without end.
                         if (topic == UiWakeTopic::icons && !timer->isActive()) timer->start();
                     });
}

}  // namespace tovimar
