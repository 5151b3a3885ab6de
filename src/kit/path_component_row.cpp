/*
 * Makes a flat, clickable row that shows the last component of a path. The text is worked out once
 * in the constructor and kept as the accessible name, which paintEvent reads back and cuts to the
 * row's width. Hover and colours are looked up at each paint.
 */
#include "kit/path_component_row.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>

#include "kit/font_px.h"
#include "kit/kit_colors.h"
#include "kit/qt_text.h"
#include "kit/truncate.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

class PathComponentRow : public QWidget {
public:
    PathComponentRow(const std::string& path, bool is_dir, int rem, std::function<void()> pressed,
                     QWidget* parent)
        : QWidget(parent),
          pressed_(std::move(pressed)),
          folder_(is_dir),
          pad_(int(std::lround(0.5 * rem))) {
        setFixedHeight(path_component_row_height);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::NoFocus);
        // With a rem of 16 the text is 12 px, and the padding on either side is 8 px.
        setFont(font_at_px(font(), 0.75 * rem));
        std::string label = PathRules::last_component(path);
        // A path without a last component is shown whole.
        if (label.empty()) label = path;
        if (is_dir && !label.ends_with('/')) label += "/";  // "/" itself stays "/"
        setAccessibleName(qs(label));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (underMouse()) painter.fillRect(rect(), palette_qcolor(PaletteToken::Hover));
        painter.setPen(palette_qcolor(folder_ ? PaletteToken::Text : PaletteToken::Muted));
        div_truncate(painter, rect().adjusted(pad_, 0, -pad_, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     accessibleName());
    }
    // Entering and leaving only ask for a repaint; paintEvent finds the hover state through
    // underMouse.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        // Runs on the press, not the release. `pressed_` is called unchecked, so it must not be
        // empty: an empty std::function throws.
        if (event->button() == Qt::LeftButton) pressed_();
    }

private:
    std::function<void()> pressed_;
    bool folder_;
    int pad_;
};

}  // namespace

QWidget* path_component_row(const QString& id, const std::string& path, bool is_dir, int rem,
                            std::function<void()> pressed, QWidget* parent) {
    auto* row = new PathComponentRow(path, is_dir, rem, std::move(pressed), parent);
    row->setObjectName(id);
    return row;
}

}  // namespace tovimar
