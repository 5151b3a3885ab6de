#pragma once
// The opener rules editor "opener-overlay": a 640 × 480 card listing the rules of yazi.toml
// ("opener-rule-{i}": grip, name, extensions, command, a pencil that reveals yazi.toml), the
// typed line in three inputs "opener-field-{0,1,2}" (name, extensions, command), "opener-add",
// and the footer's "opener-open-toml" and "opener-close". Each input takes a click and typing;
// ";" in the first two goes on to the next one, Backspace in an empty one back to the one
// before, so "name;exts;command" typed straight through fills all three. What they hold is the
// workspace's line; Enter adds the rule and the editor stays open.

#include <QPointer>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/yazi_config.h"
#include "kit/overlay_layer.h"

class QLabel;
class QVBoxLayout;
class QKeyEvent;

namespace tovimar {

class KitLineEdit;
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
    void fields_edited();
    // A key of a field that moves between the fields; true when it did.
    bool step_between_fields(size_t field, const QKeyEvent& key);

    QPointer<StoryWorkspace> workspace_;
    QWidget* header_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* empty_ = nullptr;
    QWidget* frame_ = nullptr;
    QVBoxLayout* rule_rows_ = nullptr;
    std::array<KitLineEdit*, 3> fields_{};
    std::optional<std::vector<OpenerRule>> shown_rules_;
    std::string shown_line_;
    bool shown_ = false;
};

void install_opener_rules_view(StoryWorkspace& workspace);

}  // namespace tovimar
