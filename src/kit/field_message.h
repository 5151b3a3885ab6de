#pragma once
// The line under a control that takes typed text, saying in `danger` why a text was refused;
// hidden while there is nothing to say. It wraps rather than clips.

#include <QLabel>
#include <string>

namespace tovimar {

class FieldMessage : public QLabel {
public:
    FieldMessage(const QString& control, QWidget* parent = nullptr);

    // Shows `message`; none hides the line.
    void set_message(const std::string* message);
};

}  // namespace tovimar
