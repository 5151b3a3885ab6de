/*
 * A wrapping label that starts hidden and is shown or hidden by set_message().
 */
#include "kit/field_message.h"

#include "kit/settings_blocks.h"

namespace tovimar {

FieldMessage::FieldMessage(const QString& control, QWidget* parent) : QLabel(parent) {
    setObjectName(control + "-message");
    setProperty("kitRole", "field-message");
    setFont(font_at_px(font(), 11.5));
    // Markup characters in a message appear literally.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    hide();
}

// Null also clears the text; an empty string still shows the line.
void FieldMessage::set_message(const std::string* message) {
    const QString text = message ? QString::fromStdString(*message) : QString();
    if (text != this->text()) setText(text);
    setVisible(message != nullptr);
}

}  // namespace tovimar
