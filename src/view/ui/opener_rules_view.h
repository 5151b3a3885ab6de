#pragma once
// The opener rules editor "opener-overlay": a 640 × 480 card listing the rules of yazi.toml
// ("opener-rule-{i}": grip, name, extensions, command, a pencil that reveals yazi.toml), the
// typed line shown in three boxes (name, extensions, command), "opener-add", and the footer's
// "opener-open-toml" and "opener-close". Keys type into the line through the workspace's
// prompt routing; Enter adds the rule and the editor stays open.

#include <QPointer>
#include <array>
#include <optional>
#include <vector>

#include "data/yazi_config.h"
#include "kit/overlay_layer.h"

class QLabel;
class QVBoxLayout;

namespace tovimar {

class StoryWorkspace;

class OpenerRulesView : public OverlayLayer {
    Q_OBJECT

public:
    OpenerRulesView(StoryWorkspace* workspace, QWidget* parent);

    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void show_rules(const std::vector<OpenerRule>& rules);
    void close_silently();

    QPointer<StoryWorkspace> workspace_;
    QWidget* header_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* empty_ = nullptr;
    QWidget* frame_ = nullptr;
    QVBoxLayout* rule_rows_ = nullptr;
    std::array<QLabel*, 3> fields_{};
    std::optional<std::vector<OpenerRule>> shown_rules_;
    bool shown_ = false;
};

void install_opener_rules_view(StoryWorkspace& workspace);

}  // namespace tovimar
