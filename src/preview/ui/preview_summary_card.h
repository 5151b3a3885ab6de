#pragma once
// The preview panel's summary card: a bordered card with the translated "{kind} summary" title,
// a subtitle and the summary in a scrollable block "preview-summary-{kind}".

#include <QString>
#include <string>

class QWidget;

namespace tovimar {

QWidget* render_preview_summary_card(const std::string& kind, const QString& subtitle,
                                     const QString& summary, QWidget* parent = nullptr);

}  // namespace tovimar
