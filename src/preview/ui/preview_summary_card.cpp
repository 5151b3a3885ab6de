/*
 * Builds the card from the top down with plain labels and puts the summary in the one part that
 * scrolls, so a long text does not push the title away.
 */
#include "preview/ui/preview_summary_card.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "data/translation.h"

namespace tovimar {

QWidget* render_preview_summary_card(const std::string& kind, const QString& subtitle,
                                     const QString& summary, QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setProperty("kitRole", "summary-card");
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(6);

    auto* title =
        new QLabel(QString::fromStdString(tr_named("{kind} summary", {{"kind", kind}})), card);
    title->setProperty("kitRole", "summary-title");
    auto* sub = new QLabel(subtitle, card);
    sub->setProperty("kitRole", "summary-subtitle");

    auto* block = new QScrollArea(card);
    block->setProperty("kitRole", "card-box");
    block->setObjectName(QString::fromStdString("preview-summary-" + kind));
    // Lets the label follow the viewport's width, which its word wrap needs; surplus lines then
    // scroll.
    block->setWidgetResizable(true);
    block->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget hands it to the scroll area.
    auto* text = new QLabel(summary);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    block->setWidget(text);

    layout->addWidget(title);
    layout->addWidget(sub);
    // The stretch gives the block the card's spare height.
    layout->addWidget(block, 1);
    return card;
}

}  // namespace tovimar
