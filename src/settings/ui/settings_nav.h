#pragma once
// The navigation rows of the settings window, "settings-nav-{i}" for page i: the page's icon and
// its translated label, 32 px high; the chosen page's row on the selected colour, weight 600;
// any row on the hover colour under the pointer. A left press on a row chooses its page.

#include <QColor>
#include <QWidget>
#include <functional>
#include <string_view>
#include <vector>

#include "kit/turns_texts.h"

namespace tovimar {

class SettingsNavRow : public QWidget, public TurnsTexts {
    Q_OBJECT

public:
    SettingsNavRow(std::string_view label, uint8_t page, QWidget* parent);

    uint8_t page() const { return page_; }
    const QString& label() const { return label_; }
    void set_selected(bool selected, QColor selected_background, QColor hover_background);
    void turn_texts(const TextTurn& turn) override;

    std::function<void(uint8_t page)> on_choose;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    uint8_t page_;
    QString label_;
    bool selected_ = false;
    QColor selected_background_;
    QColor hover_background_;
};

// One row per settings page, in page order, children of `parent`.
std::vector<SettingsNavRow*> settings_nav_rows(QWidget* parent);

// Shows the rows the search leaves (see `settings_nav_shows`) and marks the chosen page's row.
void sync_settings_nav_rows(const std::vector<SettingsNavRow*>& rows, std::string_view search,
                            uint8_t selected, QColor selected_background,
                            QColor hover_background);

}  // namespace tovimar
