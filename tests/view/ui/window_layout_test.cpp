#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/translation.h"
#include "kit/dialog_parts.h"
#include "kit/text_lines.h"
#include "ops/notifications.h"
#include "view/ui/toolbar_button.h"
#include "workspace_window.h"

namespace tovimar {
namespace {

class WindowLayoutTest : public testing::WorkspaceWindowTest {
protected:
    void TearDown() override {
        set_language_column(0);
        WorkspaceWindowTest::TearDown();
    }
    void show_at(QSize size) {
        window->resize(size);
        // Texts turned into another language lay out again one level per posted request.
        for (int i = 0; i < 10; ++i) settle();
    }
    // Where `widget` lies in the window.
    QRect in_window(const QWidget* widget) const {
        return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
    }
    // Where `widget` can be seen: its box less what its parents clip away.
    QRect seen_part(const QWidget* widget) const {
        QRect seen = in_window(widget);
        for (const QWidget* parent = widget->parentWidget(); parent && parent != window.get();
             parent = parent->parentWidget()) {
            seen &= in_window(parent);
        }
        return seen & window->rect();
    }
    // Rows of a scrolled list lie partly out of view by design.
    static bool scrolls(const QWidget* widget) {
        for (const QWidget* parent = widget->parentWidget(); parent;
             parent = parent->parentWidget()) {
            if (qobject_cast<const QAbstractScrollArea*>(parent)) return true;
        }
        return false;
    }
    static std::string described(const QWidget* widget, const QString& text) {
        return std::string(widget->metaObject()->className()) + " " +
               widget->objectName().toStdString() + " \"" + text.toStdString() + "\"";
    }

    // One kind of widget that shows a line of text, how much room the text needs and how much
    // it has; nothing for a widget of another kind or one that cuts its own text with "…".
    struct Room {
        QString text;
        int needed = 0;
        int has = 0;
    };
    using Measure = std::function<std::optional<Room>(const QWidget*)>;
    static const std::vector<std::pair<const char*, Measure>>& text_kinds() {
        static const std::vector<std::pair<const char*, Measure>> kinds = {
            {"label",
             [](const QWidget* widget) -> std::optional<Room> {
                 const auto* label = qobject_cast<const QLabel*>(widget);
                 if (!label || label->text().isEmpty() || label->wordWrap() ||
                     label->textFormat() == Qt::RichText || label->text().contains(QChar(0x2026)) ||
                     dynamic_cast<const CutLine*>(label) || dynamic_cast<const OverlayHint*>(label)) {
                     return std::nullopt;
                 }
                 return Room{label->text(), label->fontMetrics().horizontalAdvance(label->text()),
                             label->contentsRect().width()};
             }},
            // A button's text is drawn whole only at its hinted width; the elided ones cut
            // their own.
            {"button",
             [](const QWidget* widget) -> std::optional<Room> {
                 const auto* button = qobject_cast<const QAbstractButton*>(widget);
                 if (!button || button->text().isEmpty() ||
                     button->inherits("tovimar::ElidedToolButton")) {
                     return std::nullopt;
                 }
                 return Room{button->text(), button->minimumSizeHint().width(), button->width()};
             }},
            // A toolbar menu button's text is drawn at its fixed width, so only a parent can
            // cut it; its whole box must be seen.
            {"menu button",
             [](const QWidget* widget) -> std::optional<Room> {
                 const auto* button = dynamic_cast<const ToolbarButton*>(widget);
                 if (!button || button->menu_text().isEmpty() || !button->text_shown()) {
                     return std::nullopt;
                 }
                 return Room{button->menu_text(), button->width_with_text(true), button->width()};
             }},
            // An empty field's placeholder, drawn in the field's text box.
            {"line edit placeholder",
             [](const QWidget* widget) -> std::optional<Room> {
                 const auto* edit = qobject_cast<const QLineEdit*>(widget);
                 if (!edit || !edit->text().isEmpty() || edit->placeholderText().isEmpty()) {
                     return std::nullopt;
                 }
                 QStyleOptionFrame option;
                 option.initFrom(edit);
                 option.rect = edit->rect();
                 option.lineWidth = edit->hasFrame() ? 1 : 0;
                 const QRect box =
                     edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                         .marginsRemoved(edit->textMargins());
                 return Room{edit->placeholderText(),
                             edit->fontMetrics().horizontalAdvance(edit->placeholderText()),
                             box.width() - 4};  // Qt keeps 2 px clear a side
             }},
        };
        return kinds;
    }

    // Every text in view that runs past its box without an ellipsis, or whose box a parent cuts.
    std::vector<std::string> cut_texts() {
        std::vector<std::string> cut;
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(window.get()) || !window->rect().intersects(in_window(widget)))
                continue;
            for (const auto& [kind, measure] : text_kinds()) {
                const std::optional<Room> room = measure(widget);
                if (!room) continue;
                ++texts_checked;
                if (room->needed > room->has) {
                    cut.push_back(std::string(kind) + " " + described(widget, room->text) +
                                  " needs " + std::to_string(room->needed) + " px, has " +
                                  std::to_string(room->has));
                }
                const QRect seen = seen_part(widget);
                if (!scrolls(widget) && seen.size() != widget->size()) {
                    cut.push_back(std::string(kind) + " " + described(widget, room->text) +
                                  " is cut by its parents to " + std::to_string(seen.width()) +
                                  " x " + std::to_string(seen.height()) + " of " +
                                  std::to_string(widget->width()) + " x " +
                                  std::to_string(widget->height()));
                }
            }
        }
        return cut;
    }
    // Pairs of status-bar parts in view that overlap.
    std::vector<std::string> overlapping_status_parts() const {
        std::vector<const QWidget*> parts;
        for (const char* name :
             {"toggle-left", "status-items", "status-selection", "status-folder", "status-message",
              "sb-visual", "sb-elevated", "pim-home-slot", "toggle-bottom", "toggle-right"}) {
            const QWidget* part = find(name);
            if (part && part->isVisibleTo(window.get()) && part->width() > 0) parts.push_back(part);
        }
        std::vector<std::string> overlaps;
        for (size_t a = 0; a < parts.size(); ++a) {
            for (size_t b = a + 1; b < parts.size(); ++b) {
                if (in_window(parts[a]).intersects(in_window(parts[b]))) {
                    overlaps.push_back(parts[a]->objectName().toStdString() + " and " +
                                       parts[b]->objectName().toStdString());
                }
            }
        }
        return overlaps;
    }

    int texts_checked = 0;
};

TEST_F(WindowLayoutTest, NoTextIsCutAndNoStatusPartsOverlapAtAnySizeInThreeLanguages) {
    ASSERT_NE(find("status-bar"), nullptr);
    workspace->update([](WorkspaceState& s) { toggle_dock(s.dock_layout, DockPlacement::right); });
    for (const char* language : {"en", "de", "ja"}) {
        set_language_column(language_index(language));
        // 900 px wide: the narrowest window whose left dock shows its tabs, at 200 px.
        for (const QSize size : {QSize(600, 400), QSize(860, 600), QSize(900, 600),
                                 QSize(1600, 1000), QSize(2560, 1440)}) {
            // A long message, as a failed command leaves it, competes with the counts.
            workspace->update([](WorkspaceState& s) {
                s.notes.set_status_message(
                    "could not open /srv/projects/archive/2024/reports/quarterly-summary",
                    note_now());
            });
            show_at(size);
            const std::string at = std::string(language) + " at " + std::to_string(size.width()) +
                                   "x" + std::to_string(size.height());
            for (const std::string& text : cut_texts()) ADD_FAILURE() << at << ": " << text;
            for (const std::string& pair : overlapping_status_parts())
                ADD_FAILURE() << at << ": " << pair << " overlap";
        }
    }
    EXPECT_GT(texts_checked, 12 * 8);  // the counts, headings and buttons of every run
}

}  // namespace
}  // namespace tovimar
