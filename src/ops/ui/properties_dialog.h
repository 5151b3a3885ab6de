#pragma once
// The Properties dialog: a non-modal, read-only sheet of an item's facts.

#include <QDialog>
#include <string>

#include "ops/item_properties.h"

namespace tovimar {

class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PropertiesDialog(const ItemProperties& facts, QWidget* parent = nullptr);
};

// Reads the item's facts on the "shell-properties" thread, then shows the dialog on the UI
// thread (deleted when closed). An empty path only writes the error line.
void show_properties_dialog(const std::string& path, QWidget* parent = nullptr);

}  // namespace tovimar
