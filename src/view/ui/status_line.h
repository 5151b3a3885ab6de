#pragma once
// The strip along the window's bottom edge, "status-bar", 28 px high. Left: the side-dock toggle
// "toggle-left" and the folder group ("Folder", then "computing" or the folder's size). Centre:
// the workspace's status message in "status-message" (at most 420 px wide, cut with an ellipsis,
// 11.5 px, in the palette's `muted`). Right: "toggle-bottom" and "toggle-right". It holds no
// state of its own: the workspace hands it the texts, and the buttons act on the workspace.

#include <QString>
#include <QWidget>
#include <string>

class QLabel;

namespace tovimar {

class IconButton;
class StoryWorkspace;

class StatusLine : public QWidget {
public:
    static constexpr int kHeight = 28;
    static constexpr int kMessageMaxWidth = 420;
    static constexpr double kMessagePx = 11.5;
    static constexpr int kButtonSide = 22;
    static constexpr int kIconPx = 14;

    explicit StatusLine(QWidget* parent = nullptr);

    void set_message(const std::string& text);
    const QString& message() const { return message_text_; }
    void set_folder_size(const std::string& text);
    QString folder_size() const;

    IconButton* toggle_left() const { return toggle_left_; }
    IconButton* toggle_bottom() const { return toggle_bottom_; }
    IconButton* toggle_right() const { return toggle_right_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void show_elided();
    void apply_fonts();

    QLabel* message_ = nullptr;
    QString message_text_;
    QLabel* folder_label_ = nullptr;
    QLabel* folder_size_ = nullptr;
    IconButton* toggle_left_ = nullptr;
    IconButton* toggle_bottom_ = nullptr;
    IconButton* toggle_right_ = nullptr;
};

// Puts a status line into the workspace's status-line slot: each refresh shows the status
// message and the active pane's folder group; the left and right toggles flip their docks at
// once, the bottom one after the current event.
void install_status_line(StoryWorkspace& workspace);

}  // namespace tovimar
