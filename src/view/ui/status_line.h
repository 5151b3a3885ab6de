#pragma once
// The strip along the window's bottom edge, "status-bar": 28 px high, with the workspace's status
// message centred in "status-message" (at most 420 px wide, cut with an ellipsis, 11.5 px, in the
// palette's `muted`). It holds no state of its own: the workspace hands it the text.

#include <QString>
#include <QWidget>
#include <string>

class QLabel;

namespace tovimar {

class StoryWorkspace;

class StatusLine : public QWidget {
public:
    static constexpr int kHeight = 28;
    static constexpr int kMessageMaxWidth = 420;
    static constexpr double kMessagePx = 11.5;

    explicit StatusLine(QWidget* parent = nullptr);

    void set_message(const std::string& text);
    const QString& message() const { return message_text_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void show_elided();

    QLabel* message_ = nullptr;
    QString message_text_;
};

// Puts a status line into the workspace's status-line slot; it shows the status message of each
// refresh.
void install_status_line(StoryWorkspace& workspace);

}  // namespace tovimar
