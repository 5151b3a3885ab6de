/*
 * Assembles settings pages from plain widgets tagged with a kitRole for the style sheet.
 * settings_text makes each label, and the header and row builders pass it through wrapping so that
 * it can shrink. settings_card_rows stacks rows into a body and hands it to settings_card, which
 * frames it. Controls, header elements, rows and bodies passed in are reparented into the result,
 * so the caller no longer owns them.
 */
#include "kit/settings_blocks.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "data/translation.h"
#include "kit/qt_text.h"

namespace tovimar {
namespace {

// The role is set while the widget is being built, because Qt doesn't restyle a widget by itself
// when a property changes later. The attribute makes a plain QWidget draw the style sheet's
// background.
QWidget* styled(QWidget* widget, const char* role) {
    widget->setProperty("kitRole", role);
    widget->setAttribute(Qt::WA_StyledBackground);
    return widget;
}

// Zero margins and spacing replace the style's defaults, so each gap is one the caller adds.
QVBoxLayout* column_of(QWidget* widget) {
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QWidget* divider(QWidget* parent) {
    QWidget* line = styled(new QWidget(parent), "settings-divider");
    line->setFixedHeight(1);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return line;
}

// With the Ignored policy the text's natural width doesn't count: the label takes the width it is
// given and wraps in it. It returns its argument so that calls can be nested.
QLabel* wrapping(QLabel* label) {
    label->setWordWrap(true);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}  // namespace

QLabel* settings_text(const QString& text, qreal px, QFont::Weight weight, const char* role,
                      QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setProperty("kitRole", role);
    label->setFont(font_at_px(label->font(), px, weight));
    // Markup in the text is shown as typed; a QLabel would otherwise detect and render it.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* settings_page_header(std::string_view title, std::string_view subtitle, QWidget* parent) {
    auto* header = new QWidget(parent);
    header->setObjectName("settings-page-header");
    QVBoxLayout* column = column_of(header);
    column->addWidget(wrapping(settings_text(qs(tr(title)), 16, QFont::DemiBold,
                                             "settings-title", header)));
    column->addSpacing(4);
    column->addWidget(wrapping(settings_text(qs(tr(subtitle)), 12.5, QFont::Normal,
                                             "settings-subtitle", header)));
    column->addSpacing(16);
    return header;
}

QWidget* settings_row(std::string_view label, std::string_view description, QWidget* control,
                      QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setProperty("kitRole", "settings-row");
    row->setMinimumHeight(48);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(14, 8, 14, 8);
    // Whole-number arithmetic: a 16 px font gives 12, a 13 px font gives 9.
    line->setSpacing(row->fontInfo().pixelSize() * 3 / 4);  // 0.75 rem
    auto* texts = new QWidget(row);
    QVBoxLayout* column = column_of(texts);
    // This stretch and the one after the texts centre them when a tall control or the minimum
    // height leaves room.
    column->addStretch(1);
    column->addWidget(wrapping(
        settings_text(qs(tr(label)), 13, QFont::Medium, "settings-label", texts)));
    if (!description.empty()) {
        column->addWidget(wrapping(
            settings_text(qs(tr(description)), 11.5, QFont::Normal, "settings-desc", texts)));
    }
    column->addStretch(1);
    texts->setMinimumWidth(0);
    texts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The texts take all the spare width, which pushes the control to the right edge at its own
    // size.
    line->addWidget(texts, 1);
    if (control) {
        control->setParent(row);
        line->addWidget(control, 0, Qt::AlignVCenter);
    }
    return row;
}

// Returns the outer wrapper, not the styled card, so a property or style set on the result doesn't
// reach the card. A null body leaves the header alone.
QWidget* settings_card(const QString& title, const std::vector<QWidget*>& header, QWidget* body,
                       QWidget* parent) {
    QWidget* card = styled(new QWidget(parent), "settings-card");
    QVBoxLayout* column = column_of(card);
    column->setContentsMargins(1, 1, 1, 1);  // inside the border
    QWidget* head = styled(new QWidget(card), "settings-card-head");
    head->setFixedHeight(36);
    auto* head_row = new QHBoxLayout(head);
    head_row->setContentsMargins(14, 0, 14, 0);
    head_row->setSpacing(head->fontInfo().pixelSize() / 2);  // 0.5 rem
    QLabel* title_label =
        settings_text(title, 12, QFont::DemiBold, "settings-card-title", head);
    title_label->setMinimumWidth(0);
    // Lets a long title be cut instead of squeezing the header elements; it can't wrap in the
    // fixed height.
    title_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head_row->addWidget(title_label, 1);
    for (QWidget* element : header) {
        element->setParent(head);
        head_row->addWidget(element);
    }
    column->addWidget(head);
    if (body) {
        body->setParent(card);
        column->addWidget(body);
    }
    // The 16 px below the card belong to it, so a page is a plain column of cards.
    auto* outer = new QWidget(parent);
    QVBoxLayout* outer_column = column_of(outer);
    outer_column->setContentsMargins(0, 0, 0, 16);
    card->setParent(outer);
    outer_column->addWidget(card);
    return outer;
}

QWidget* settings_card_rows(const QString& title, const std::vector<QWidget*>& header,
                            const std::vector<QWidget*>& rows, QWidget* parent) {
    auto* body = new QWidget(parent);
    QVBoxLayout* column = column_of(body);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i]->setParent(body);
        column->addWidget(rows[i]);
        // Three rows get two dividers; one row or none gets none. Adding to i avoids size() - 1,
        // which would wrap round on an empty list.
        if (i + 1 < rows.size()) column->addWidget(divider(body));
    }
    return settings_card(title, header, body, parent);
}

}  // namespace tovimar
