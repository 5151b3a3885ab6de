/*
 * Builds the context menu of one tab and turns each choice into a change of the workspace state.
 * open_tab_menu() reads a model of the entries once, then creates a separator, a swatch submenu or
 * a plain action for each. The callbacks hold the tab index and a guarded workspace pointer by
 * value, because the menu stays open after the function has returned. They go through run(), which
 * hands the change to the workspace's update().
 */
#include "view/ui/tab_menu.h"

#include <QGridLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidgetAction>

#include "kit/kit_colors.h"
#include "kit/menu_icon.h"
#include "kit/style_presets.h"
#include "view/model/tab_menu_model.h"
#include "workspace/tab_strip_actions.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

constexpr int kSwatch = 17;

// A square that acts as a button: it fires on release of the left button, and only if the pointer
// is still inside its 17 by 17 px.
class TintSwatch : public QWidget {
public:
    TintSwatch(std::string_view text, bool framed, std::function<void()> chosen, QWidget* parent)
        : QWidget(parent),
          colour_(to_qcolor(tint_swatch_colour(text))),
          framed_(framed),
          chosen_(std::move(chosen)) {
        setFixedSize(kSwatch, kSwatch);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        // The explicit length matters: a string_view need not end in a null character.
        setToolTip(QString::fromLatin1(text.data(), static_cast<int>(text.size())));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (underMouse()) painter.setOpacity(0.85);
        painter.fillRect(rect(), colour_);
        if (framed_) {
            // Back to full opacity, so that hovering fades the fill but not the frame.
            painter.setOpacity(1.0);
            div_border_2px(painter, QRectF(rect()), palette_qcolor(PaletteToken::Text));
        }
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            chosen_();
        }
    }

private:
    QColor colour_;
    bool framed_;
    std::function<void()> chosen_;
};

// A click inside a QWidgetAction's widget does not trigger the action, so Qt leaves the menus
// open. This climbs from the submenu through its parents and closes each QMenu it meets. Reading
// the parent after close() works because delete-on-close only schedules the deletion.
void close_menu_chain(QMenu* menu) {
    for (QWidget* w = menu; w; w = w->parentWidget()) {
        if (auto* m = qobject_cast<QMenu*>(w)) m->close();
    }
}

QIcon menu_icon_of(const QMenu& menu, const std::string& icon_id) {
    return QIcon(menu_icon(icon_id, palette_qcolor(PaletteToken::Text), menu.devicePixelRatioF()));
}

// Does nothing if the workspace was destroyed while the menu was open, since the QPointer is null
// by then.
void run(QPointer<StoryWorkspace> workspace, std::function<void(WorkspaceState&)> change) {
    if (workspace) workspace->update(change);
}

}  // namespace

QMenu* open_tab_menu(StoryWorkspace* workspace, size_t target, QPoint global_pos, QWidget* parent) {
    const TabMenuModel model = build_tab_menu(*workspace->state().center_shell, target);
    const QPointer<StoryWorkspace> handle(workspace);
    auto* menu = new QMenu(parent);
    menu->setObjectName("context-menu-ws-workspace-tabs-row");
    // Closing the root menu also frees the submenu, the swatches and the connections, which have
    // the menu or its children as owner or context.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const TabMenuEntry& entry : model.entries) {
        const QString label = QString::fromStdString(entry.label);
        if (entry.command == TabMenuCommand::separator) {
            menu->addSeparator();
            continue;
        }
        if (entry.command == TabMenuCommand::tint) {
            QMenu* tint = menu->addMenu(label);
            tint->setObjectName("tab-menu-tint");
            tint->setMinimumWidth(220);
            tint->setMaximumWidth(400);
            auto* grid = new QWidget(tint);
            grid->setObjectName("tab-tint-grid");
            auto* layout = new QGridLayout(grid);
            layout->setContentsMargins(4, 4, 4, 4);
            layout->setSpacing(1);
            // Hues run across and shades run down: h = 2, s = 1 lands in row 1, column 2.
            for (size_t h = 0; h < kTintHues; ++h) {
                for (size_t s = 0; s < kTintShades; ++s) {
                    const std::string text(tab_tint_swatches[h][s]);
                    auto* swatch = new TintSwatch(
                        text, tint_swatch_framed(text, model.current_tint),
                        [handle, target, text, tint] {
                            // The tint is set before the menus close. The raw tint pointer stays
                            // valid here because the swatch is a descendant of that submenu.
                            run(handle, [target, text](WorkspaceState& st) {
                                set_tab_tint_from_menu(st, target, text);
                            });
                            close_menu_chain(tint);
                        },
                        grid);
                    swatch->setObjectName(QString::fromStdString(tint_swatch_id(h, s)));
                    layout->addWidget(swatch, static_cast<int>(s), static_cast<int>(h));
                }
            }
            auto* action = new QWidgetAction(tint);
            action->setDefaultWidget(grid);
            tint->addAction(action);
            tint->addSeparator();
            QAction* clear = tint->addAction(menu_icon_of(*tint, "clear-color"),
                                             QString::fromStdString(tovimar::tr("Clear tint")));
            QObject::connect(clear, &QAction::triggered, menu, [handle, target] {
                run(handle, [target](WorkspaceState& st) {
                    set_tab_tint_from_menu(st, target, std::nullopt);
                });
            });
            continue;
        }
        QAction* action = menu->addAction(menu_icon_of(*menu, entry.icon_id), label);
        action->setEnabled(entry.enabled);
        // Copied out of the entry, which belongs to the local model and is gone when the action
        // fires.
        const TabMenuCommand command = entry.command;
        QObject::connect(action, &QAction::triggered, menu, [handle, command, target] {
            run(handle, [command, target](WorkspaceState& st) {
                run_tab_menu_command(st, command, target);
            });
        });
    }
    // popup() returns at once, unlike exec(), so the caller gets a menu that is still open and
    // must not keep the pointer past its closing.
    menu->popup(global_pos);
    return menu;
}

}  // namespace tovimar
