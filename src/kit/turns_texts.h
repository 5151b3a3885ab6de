#pragma once
// A widget that paints texts it keeps itself (not a label's or a button's text): when the
// interface language changes it is handed the turning of a shown text into the new language, so
// it follows without being rebuilt.

#include <QString>
#include <functional>

namespace tovimar {

// The shown text in the new language; a text that is no translation comes back unchanged.
using TextTurn = std::function<QString(const QString&)>;

class TurnsTexts {
public:
    virtual void turn_texts(const TextTurn& turn) = 0;

protected:
    ~TurnsTexts() = default;
};

}  // namespace tovimar
