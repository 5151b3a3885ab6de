#pragma once
// The kit's dropdown "sel-{name}": a 160 × 28 px button showing the current option's label
// (clipped), then a chevron in `muted`; a click opens a menu of every option in list order
// (entries "sel-{name}-{i}", the current one not marked) and choosing one emits its value.

#include <QAbstractButton>
#include <vector>

#include "kit/turns_texts.h"

namespace tovimar {

struct DropdownOption {
    QString value;
    QString label;  // as shown
};

class DropdownButton : public QAbstractButton, public TurnsTexts {
    Q_OBJECT

public:
    DropdownButton(const QString& name, std::vector<DropdownOption> options,
                   QWidget* parent = nullptr);

    // Shows the label of the option holding `value`, or the value itself when none does.
    void set_value(const QString& value);
    const QString& shown_text() const { return shown_; }
    const std::vector<DropdownOption>& options() const { return options_; }
    void turn_texts(const TextTurn& turn) override;

    QSize sizeHint() const override { return {160, 28}; }

signals:
    void chosen(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void open_menu();
    void show_value();

    QString name_;
    std::vector<DropdownOption> options_;
    QString value_;
    QString shown_;
};

}  // namespace tovimar
