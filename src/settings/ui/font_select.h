#pragma once
// A searchable select of font families ("settings-font-select-{cjk,western,mono}"), 220 × 28
// px: a line edit showing the chosen family; a click lists every family, typing filters the list
// to the names holding the text, Enter or a click on a row chooses. While the list is open or the
// text is being edited, refreshes leave the typed search alone; leaving it shows the value again.

#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

class QCompleter;
class QStringListModel;

namespace tovimar {

class FontSelect : public QLineEdit {
    Q_OBJECT

public:
    FontSelect(const QString& id, QWidget* parent = nullptr);

    void set_items(const std::vector<std::string>& items);
    // Shows `value` unless the popup is open.
    void set_value(const std::string& value);
    bool popup_open() const;

signals:
    void chosen(const QString& family);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void open_popup();

    QCompleter* completer_ = nullptr;
    QStringListModel* model_ = nullptr;
    QString value_;
};

}  // namespace tovimar
