#include "ops/ui/system_icons.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>

#include "data/data_paths.h"
#include "ops/icon_service.h"
#include "platform/icon_theme.h"

namespace tovimar {

std::optional<IconImage> decode_icon_file(const std::string& file, uint32_t size) {
    const QString name = QString::fromStdString(file);
    // The suffix names the reader: with detection on, Qt loads every image plugin (and the
    // libraries behind them) to ask which one reads "png", a format it reads itself. Only a file
    // whose suffix misnames it is detected from its content.
    QImageReader reader(name, QFileInfo(name).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead()) {
        reader.setFileName(name);  // drops the handler the suffix chose
        reader.setFormat({});
        reader.setAutoDetectImageFormat(true);
    }
    const QSize box(static_cast<int>(size), static_cast<int>(size));
    const QSize natural = reader.size();
    // Vector icons are drawn at the size and large JPEGs decoded at it (they scale while they
    // decode); anything else is read whole and scaled smoothly below, as Qt's scaled reading
    // of 1-bit PNGs gives noise.
    const QByteArray format = reader.format();
    const bool larger = natural.width() > box.width() || natural.height() > box.height();
    if (natural.isValid() && (format == "svg" || format == "svgz" || (format == "jpeg" && larger))) {
        reader.setScaledSize(natural.scaled(box, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // Smooth scaling turns 1-bit images black: scale the colours, not the palette indices.
    image = image.convertToFormat(QImage::Format_RGBA8888);
    if (image.width() > box.width() || image.height() > box.height() ||
        (image.width() < box.width() && image.height() < box.height())) {
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGBA8888);
    }
    IconImage icon{static_cast<uint32_t>(image.width()), static_cast<uint32_t>(image.height()), {}};
    icon.rgba.resize(size_t{icon.width} * icon.height * 4);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = image.constScanLine(y);
        std::copy(row, row + icon.width * 4, icon.rgba.begin() + size_t{icon.width} * 4 * y);
    }
    return icon;
}

void start_system_icons(QCoreApplication& app) {
    if (icon_service()) return;  // panes keep its port: it is never replaced
    // Without a desktop Qt names "hicolor", which holds almost no file-type icons.
    QString theme = QIcon::themeName();
    if (theme == "hicolor") theme.clear();
    install_icon_service(
        std::make_shared<IconService>(std::make_shared<IconThemeResolver>(theme.toStdString()),
                                      decode_icon_file, data_cache_path("icons")));
    // The worker decodes with Qt: it ends while Qt is still whole, also when the application is
    // torn down without quitting. The service itself stays, as panes may still hold its port.
    const auto stop = [] {
        if (const auto service = icon_service()) service->stop();
    };
    QObject::connect(&app, &QCoreApplication::aboutToQuit, stop);
    qAddPostRoutine(stop);
}

}  // namespace tovimar
