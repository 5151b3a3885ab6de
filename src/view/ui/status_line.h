#pragma once
// The strip along the window's bottom edge, "status-bar", 28 px high, painted in the chrome's
// title-bar colour with a rule in its divider colour. Left: the side-dock toggle "toggle-left",
// the item count, the selection group (only while something is selected) and the folder group.
// Centre: the workspace's status message in "status-message" (at most 420 px wide, cut with an
// ellipsis). Right: the VISUAL and Elevated badges with one separator after them, the mascot's
// home slot "pim-home-slot", the task button "bg-tasks" (a stopwatch, or while tasks run a
// spinner, the first running task's percentage and their count), "toggle-bottom" and
// "toggle-right". It holds no state of its own: the workspace hands it what to show, and the
// buttons act on the workspace.

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>
#include <string>

class QAbstractButton;
class QLabel;

namespace tovimar {

class IconButton;
class PillLabel;
class SpinnerArc;
class StoryWorkspace;
struct StatusBarModel;

class StatusLine : public QWidget {
public:
    static constexpr int kHeight = 28;
    static constexpr int kMessageMaxWidth = 420;
    static constexpr double kTextPx = 11.5;
    static constexpr int kButtonSide = 22;
    static constexpr int kIconPx = 14;

    explicit StatusLine(QWidget* parent = nullptr);

    void set_message(const std::string& text);
    const QString& message() const { return message_text_; }
    void show_model(const StatusBarModel& model);
    // The bar's surface and its top rule.
    void set_chrome(QColor surface, QColor rule);

    IconButton* toggle_left() const { return toggle_left_; }
    IconButton* toggle_bottom() const { return toggle_bottom_; }
    IconButton* toggle_right() const { return toggle_right_; }
    QAbstractButton* tasks_button() const;
    SpinnerArc* spinner() const { return spinner_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void show_elided();
    void apply_fonts();
    void apply_colours();

    QLabel* message_ = nullptr;
    QString message_text_;
    QWidget* left_part_ = nullptr;
    QWidget* right_part_ = nullptr;
    QLabel* items_count_ = nullptr;
    QLabel* items_word_ = nullptr;
    QWidget* selection_separator_ = nullptr;
    QWidget* selection_group_ = nullptr;
    QLabel* selected_count_ = nullptr;
    QLabel* selected_size_ = nullptr;
    QLabel* folder_size_ = nullptr;
    PillLabel* visual_ = nullptr;
    PillLabel* elevated_ = nullptr;
    QWidget* badge_separator_ = nullptr;
    QWidget* home_slot_ = nullptr;
    QAbstractButton* tasks_ = nullptr;
    QLabel* stopwatch_ = nullptr;
    SpinnerArc* spinner_ = nullptr;
    QLabel* running_text_ = nullptr;
    PillLabel* running_count_ = nullptr;
    IconButton* toggle_left_ = nullptr;
    IconButton* toggle_bottom_ = nullptr;
    IconButton* toggle_right_ = nullptr;
    QColor surface_;
    QColor rule_;
    bool folder_computing_ = false;
    std::array<QRgb, 6> colour_key_{};
};

// Puts a status line into the workspace's status-line slot: each refresh shows the status
// message and the active pane's groups; the left and right toggles flip their docks at once,
// the bottom one after the current event; "bg-tasks" opens or closes the Activity popover.
void install_status_line(StoryWorkspace& workspace);

}  // namespace tovimar
