#pragma once
// The window's title bar, 40 px high: the workspace tab strip with its add button, a free area
// that moves the window, and on the right the update progress, the mascot's landing spot, the
// logo (update and homepage), theme and settings buttons and the window buttons. The window has
// no system frame while the window manager lets us move it; else its own frame comes back.

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLineEdit;

namespace tovimar {

class StoryWorkspace;
class IconButton;
class TabStrip;
class UpdateProgressView;

class TitleBar : public QWidget {
    Q_OBJECT

public:
    explicit TitleBar(StoryWorkspace* workspace, QWidget* parent = nullptr);

    void sync();
    TabStrip* tab_strip() const { return strip_; }
    void set_rename_input(QLineEdit* input);

signals:
    // A press on the logo while an update is found or ready.
    void update_download_requested();
    void update_apply_requested();
    // "theme-btn".
    void theme_toggle_requested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commit_rename();
    void place_anchor();
    void logo_pressed();

    QPointer<StoryWorkspace> workspace_;
    TabStrip* strip_ = nullptr;
    QWidget* tab_row_ = nullptr;
    UpdateProgressView* progress_ = nullptr;
    QWidget* anchor_box_ = nullptr;
    QWidget* anchor_ = nullptr;
    QAbstractButton* logo_ = nullptr;
    QList<QAbstractButton*> window_buttons_;
    QList<IconButton*> chrome_buttons_;  // icons in the window text colour
    QColor surface_;
    QColor window_text_;
};

}  // namespace tovimar
