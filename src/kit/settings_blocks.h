#pragma once
// The blocks settings pages (and the remote window) are built from: the page header, the row of a
// card, the card with and without dividers, and the small text they use. Texts translated here
// are English keys; their colours come from the application style sheet (`kitRole`), so a theme
// change restyles them without a rebuild. Labels and descriptions wrap rather than clip.

#include <QFont>
#include <QLabel>
#include <string_view>
#include <vector>

#include "kit/font_px.h"

namespace tovimar {

// A label at `px` and `weight` in the colour of `role` (a `kitRole` of the style sheet).
QLabel* settings_text(const QString& text, qreal px, QFont::Weight weight, const char* role,
                      QWidget* parent = nullptr);

// A column: the translated title (16 px, weight 600, `text`, 4 px below it) and the translated
// subtitle (12.5 px, `muted`, 16 px below it).
QWidget* settings_page_header(std::string_view title, std::string_view subtitle,
                              QWidget* parent = nullptr);

// One row of a card, at least 48 px high, padded 8 px × 14 px: the translated label (13 px, 500,
// `text`) over the translated description (11.5 px, `muted`; none when empty), then `control`
// (none: no control) at its own size.
QWidget* settings_row(std::string_view label, std::string_view description,
                      QWidget* control = nullptr, QWidget* parent = nullptr);

// A card (8 px corners, `border`, on `bg`, 16 px below it): a 36 px header with `title` as given
// (12 px, 600, `muted`) and then the `header` elements at the right end, then `body`.
QWidget* settings_card(const QString& title, const std::vector<QWidget*>& header, QWidget* body,
                       QWidget* parent = nullptr);

// A card whose body holds `rows` in order with a 1 px divider in `border` between two rows.
QWidget* settings_card_rows(const QString& title, const std::vector<QWidget*>& header,
                            const std::vector<QWidget*>& rows, QWidget* parent = nullptr);

}  // namespace tovimar
