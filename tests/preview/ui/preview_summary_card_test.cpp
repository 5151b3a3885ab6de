/*
 * Builds one summary card and checks that its title, subtitle and scrollable body show the given
 * texts.
 */
#include "preview/ui/preview_summary_card.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QWidget>

namespace tovimar {
namespace {

TEST(PreviewSummaryCard, TitleSubtitleAndScrollableSummary) {
    // The card has no parent, so the unique_ptr deletes it together with its child widgets.
    std::unique_ptr<QWidget> card(render_preview_summary_card("text", "3 lines", "a\nb\nc"));
    auto* block = card->findChild<QScrollArea*>("preview-summary-text");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(block->widget())->text(), "a\nb\nc");
    QStringList texts;
    // The search covers all levels below the card. The title is made from the kind, so "text"
    // becomes "text summary".
    for (const QLabel* label : card->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("text summary"));
    EXPECT_TRUE(texts.contains("3 lines"));
}

}  // namespace
}  // namespace tovimar
