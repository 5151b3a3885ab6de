#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <string>
#include <vector>

#include "data/translation.h"
#include "kit/dialog_parts.h"
#include "kit/text_lines.h"
#include "ops/notifications.h"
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
    // Every one-line label in view whose text runs past its box without an ellipsis.
    std::vector<std::string> cut_labels() {
        std::vector<std::string> cut;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(window.get()) || label->text().isEmpty() || label->wordWrap() ||
                label->textFormat() == Qt::RichText ||
                !window->rect().intersects(in_window(label))) {
                continue;
            }
            // These paint their text cut with the ellipsis themselves.
            if (dynamic_cast<const CutLine*>(label) || dynamic_cast<const OverlayHint*>(label)) {
                continue;
            }
            ++texts_checked;
            const QString text = label->text();
            if (text.contains(QChar(0x2026))) continue;
            const int needed = label->fontMetrics().horizontalAdvance(text);
            if (needed > label->contentsRect().width()) {
                cut.push_back(label->objectName().toStdString() + " \"" + text.toStdString() +
                              "\" needs " + std::to_string(needed) + " px, has " +
                              std::to_string(label->contentsRect().width()));
            }
        }
        // A button's text is drawn whole only at its hinted width; the elided ones cut their own.
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(window.get()) || button->text().isEmpty() ||
                button->inherits("tovimar::ElidedToolButton") ||
                !window->rect().intersects(in_window(button))) {
                continue;
            }
            if (button->width() < button->minimumSizeHint().width()) {
                cut.push_back(button->objectName().toStdString() + " \"" +
                              button->text().toStdString() + "\" needs " +
                              std::to_string(button->minimumSizeHint().width()) + " px, has " +
                              std::to_string(button->width()));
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
        for (const QSize size :
             {QSize(600, 400), QSize(860, 600), QSize(1600, 1000), QSize(2560, 1440)}) {
            // A long message, as a failed command leaves it, competes with the counts.
            workspace->update([](WorkspaceState& s) {
                s.notes.set_status_message(
                    "could not open /srv/projects/archive/2024/reports/quarterly-summary",
                    note_now());
            });
            show_at(size);
            const std::string at = std::string(language) + " at " + std::to_string(size.width()) +
                                   "x" + std::to_string(size.height());
            for (const std::string& label : cut_labels()) ADD_FAILURE() << at << ": " << label;
            for (const std::string& pair : overlapping_status_parts())
                ADD_FAILURE() << at << ": " << pair << " overlap";
        }
    }
    EXPECT_GT(texts_checked, 12 * 8);  // the counts, headings and buttons of every run
}

}  // namespace
}  // namespace tovimar
