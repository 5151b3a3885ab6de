/*
 * Sets up a QLineEdit once, at construction; a secret one differs only in its echo mode.
 */
#include "kit/kit_line_edit.h"

namespace tovimar {

KitLineEdit::KitLineEdit(const QString& name, const QString& placeholder, Echo echo,
                         QWidget* parent)
    : QLineEdit(parent) {
    setObjectName(name);
    setPlaceholderText(placeholder);
    if (echo == Echo::secret) setEchoMode(QLineEdit::Password);
}

}  // namespace tovimar
