#pragma once
// The kit's single-line text input: its name is its objectName, its placeholder is already
// translated, and a secret one echoes dots and keeps what is typed out of the key log.

#include <QLineEdit>

namespace tovimar {

class KitLineEdit : public QLineEdit {
    Q_OBJECT

public:
    enum class Echo { plain, secret };

    KitLineEdit(const QString& name, const QString& placeholder, Echo echo = Echo::plain,
                QWidget* parent = nullptr);
};

}  // namespace tovimar
