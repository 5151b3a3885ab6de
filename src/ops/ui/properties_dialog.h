#pragma once
// The Properties dialog: a non-modal, read-only sheet of an item's facts in the theme's dialog
// look, titled; Esc, Enter and its Close button close it.

#include <QDialog>
#include <string>

#include "ops/item_properties.h"

namespace tovimar {

class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PropertiesDialog(const ItemProperties& facts, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Reads the item's facts on the "shell-properties" thread, then shows the dialog on the UI
// thread (deleted when closed). An empty path only writes the error line.
void show_properties_dialog(const std::string& path, QWidget* parent = nullptr);

}  // namespace tovimar
