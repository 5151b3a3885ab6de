/*
 * Builds small widgets and menu entries, each owned by the parent or menu passed in. Path icons
 * share one route: path_row_element() uses path_icon_element(), which asks path_icon_pixmap(), and
 * that prefers a usable cached shell image over a bundled icon. Bundled icons are kept in a
 * process-wide table after their first rendering. The header cells likewise build on one another,
 * the column version adding padding, alignment and width to the plain one.
 */
#include "kit/element_builders.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPixmap>
#include <QWidget>

#include "data/translation.h"
#include "kit/font_px.h"
#include "kit/kit_colors.h"
#include "kit/kit_resources.h"
#include "kit/menu_icon.h"
#include "kit/settings_table.h"
#include "kit/system_icon_pixmaps.h"
#include "kit/theme_follow.h"
#include "ops/shell_icon_cache.h"
#include "view/anchor_map.h"

namespace tovimar {
namespace {

constexpr int path_icon_px = 16;

// Rendered once per file and size: painted lists ask for them on every row.
QPixmap asset_icon(const char* path, int px) {
    // Entries are never evicted, so the table grows with the number of distinct path and size
    // pairs, such as ":/icons/file.svg:16". Nothing locks it, and QPixmap belongs to the GUI
    // thread anyway.
    static QHash<QString, QPixmap> rendered;
    const QString key = QString::fromLatin1(path) + QLatin1Char(':') + QString::number(px);
    if (const auto found = rendered.constFind(key); found != rendered.constEnd()) return *found;
    // Comes before QIcon reads the path, because ":/" paths resolve only against registered Qt
    // resources.
    ensure_kit_resources();
    const QPixmap pixmap = QIcon(path).pixmap(px, px);
    rendered.insert(key, pixmap);
    return pixmap;
}

class AnchorProbe : public QWidget {
public:
    AnchorProbe(std::string key, QWidget* parent) : QWidget(parent), key_(std::move(key)) {
        // Mouse events pass to whatever lies beneath, and the probe takes no focus, so it can't
        // disturb the view it sits in.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // Draws nothing and uses the paint event only as the moment to report left, right and bottom
    // edges in window coordinates. A probe at (40, 10) sized 100 by 20 records 40, 140 and 30.
    // Moves that cause no paint aren't recorded.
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

QAction* popup_menu_item(QMenu& menu, const std::string& label, const std::string& item_id,
                         const std::string& icon_id) {
    // The label is translated once, when the entry is added. The menu owns the returned action.
    QAction* action = menu.addAction(QString::fromStdString(tr(label)));
    if (!icon_id.empty()) {
        action->setIcon(QIcon(
            menu_icon(icon_id, palette_qcolor(PaletteToken::Text), menu.devicePixelRatioF())));
    }
    action->setObjectName(QString::fromStdString(item_id));
    return action;
}

QAction* popup_menu_item_with_icon(QMenu& menu, const std::string& label,
                                   const std::string& item_id) {
    return popup_menu_item(menu, label, item_id, item_id);
}

QFont upper_case(QFont font) {
    font.setCapitalization(QFont::AllUppercase);
    return font;
}

QLabel* render_section_heading(const QString& text, QWidget* parent) {
    auto* heading = new QLabel(text, parent);
    heading->setProperty("kitRole", "section-heading");
    heading->setFixedHeight(28);
    heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return heading;
}

QLabel* plain_header_cell(const QString& title, PaletteToken colour, QWidget* parent) {
    auto* cell = new QLabel(title, parent);
    QFont font = font_at_px(cell->font(), 11.5);
    font.setWeight(QFont::Medium);
    cell->setFont(font);
    cell->setWordWrap(false);
    follow_theme_role(cell, colour);
    return cell;
}

QLabel* column_header_cell(const QString& title, std::optional<int> width, bool at_right_end,
                           PaletteToken colour, QWidget* parent) {
    QLabel* cell = plain_header_cell(title, colour, parent);
    cell->setContentsMargins(8, 0, 8, 0);
    cell->setAlignment((at_right_end ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    size_table_cell(cell, width);
    return cell;
}

QLabel* path_icon_element(const std::string& path, bool is_folder,
                          const ShellIconMemoryCache& icons, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setFixedSize(path_icon_px, path_icon_px);
    // The pixmap is picked once, here: a shell icon cached later doesn't reach a label that
    // already exists.
    icon->setPixmap(path_icon_pixmap(path, is_folder, &icons, path_icon_px));
    return icon;
}

QPixmap path_icon_pixmap(const std::string& path, bool is_folder, const ShellIconMemoryCache* icons,
                         int px) {
    if (icons) {
        const std::shared_ptr<const IconImage> shell =
            icons->get(shell_icon_key(path, is_folder, static_cast<uint32_t>(px)));
        // An image is used only if its buffer covers four bytes a pixel, so 16 by 16 needs at
        // least 1024 bytes; otherwise the bundled icon stands in. Widening to size_t first keeps
        // the product from wrapping at 32 bits.
        if (shell && shell->width > 0 &&
            shell->rgba.size() >= size_t{shell->width} * shell->height * 4) {
            return icon_image_pixmap(*shell, px);
        }
    }
    return asset_icon(is_folder ? ":/icons/folder.svg" : ":/icons/file.svg", px);
}

QWidget* path_row_element(const std::string& text, bool is_folder,
                          const ShellIconMemoryCache& icons, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setFixedHeight(24);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);  // 0.5 rem of the 14 px base
    layout->addWidget(path_icon_element(text, is_folder, icons, row));
    auto* label = new QLabel(row);
    label->setFont(font_at_px(label->font(), 12.5));
    label->setMinimumWidth(0);
    // Ignored makes the layout disregard the text's own width, so a long path is clipped instead
    // of widening the row. The tooltip still gives the full text.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const QString full = QString::fromStdString(text);
    label->setToolTip(full);
    label->setText(full);
    layout->addWidget(label, 1);
    return row;
}

QWidget* anchor_probe(const std::string& key, QWidget* parent) {
    return new AnchorProbe(key, parent);
}

}  // namespace tovimar
