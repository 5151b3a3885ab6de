#include "kit/element_builders.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPixmap>
#include <QWidget>

#include "data/translation.h"
#include "kit/kit_resources.h"
#include "ops/shell_icon_cache.h"
#include "view/anchor_map.h"

namespace tovimar {
namespace {

constexpr int path_icon_px = 16;

QPixmap asset_icon(const char* path) {
    ensure_kit_resources();
    return QIcon(path).pixmap(path_icon_px, path_icon_px);
}

QPixmap pixmap_of(const IconImage& image) {
    const QImage view(image.rgba.data(), static_cast<int>(image.width),
                      static_cast<int>(image.height), static_cast<int>(image.width) * 4,
                      QImage::Format_RGBA8888);
    return QPixmap::fromImage(
        view.scaled(path_icon_px, path_icon_px, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

class AnchorProbe : public QWidget {
public:
    AnchorProbe(std::string key, QWidget* parent) : QWidget(parent), key_(std::move(key)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QWidget* top = window();
        const QPoint origin = mapTo(top, QPoint(0, 0));
        record_anchor_bounds(
            key_, {static_cast<float>(origin.x()), static_cast<float>(origin.x() + width()),
                   static_cast<float>(origin.y() + height())});
    }

private:
    std::string key_;
};

}  // namespace

QAction* popup_menu_item_with_icon(QMenu& menu, const std::string& label,
                                   const std::string& item_id) {
    ensure_kit_resources();
    QAction* action = menu.addAction(QIcon(":/icons/file.svg"), QString::fromStdString(tr(label)));
    action->setObjectName(QString::fromStdString(item_id));
    return action;
}

QLabel* render_key_hint(const QString& label, QWidget* parent) {
    auto* hint = new QLabel(label, parent);
    hint->setProperty("kitRole", "key-hint");
    hint->setAlignment(Qt::AlignCenter);
    hint->setMinimumSize(20, 20);
    return hint;
}

QLabel* render_section_heading(const QString& text, QWidget* parent) {
    auto* heading = new QLabel(text, parent);
    heading->setProperty("kitRole", "section-heading");
    heading->setFixedHeight(28);
    heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return heading;
}

QLabel* path_icon_element(const std::string& path, bool is_folder,
                          const ShellIconMemoryCache& icons, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setFixedSize(path_icon_px, path_icon_px);
    const std::shared_ptr<const IconImage> shell =
        icons.get(shell_icon_key(path, is_folder, path_icon_px));
    if (shell && shell->width > 0 &&
        shell->rgba.size() >= size_t{shell->width} * shell->height * 4) {
        icon->setPixmap(pixmap_of(*shell));
    } else {
        icon->setPixmap(asset_icon(is_folder ? ":/icons/folder.svg" : ":/icons/file.svg"));
    }
    return icon;
}

QWidget* anchor_probe(const std::string& key, QWidget* parent) {
    return new AnchorProbe(key, parent);
}

}  // namespace tovimar
