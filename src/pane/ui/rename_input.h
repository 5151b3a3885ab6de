#pragma once
// The inline-rename input, "rename-input-{id}": a text input laid over the name cell of the entry
// under rename in Details, Grid and File tree, filled with the name and the stem marked when the
// rename opens. It reports what is typed, Enter and the loss of focus; the pane decides.

#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "pane/mid_column_panel.h"

namespace tovimar {

class KitLineEdit;
class PaneListView;

class RenameInput : public QObject {
    Q_OBJECT

public:
    RenameInput(std::shared_ptr<MidColumnPanel> pane, PaneListView* list);

    // Shows the input over the row under rename (or hides it); fills and focuses it when a
    // rename opens, and takes the pane's text while it lacks the focus.
    void sync();
    KitLineEdit* input() const { return input_; }

signals:
    void edited(const std::string& text);
    void submitted();
    void focus_lost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<size_t> row_under_rename() const;
    void hide_input();

    std::shared_ptr<MidColumnPanel> pane_;
    PaneListView* list_;
    KitLineEdit* input_;
    std::optional<std::string> filled_for_;  // the path the input was filled for
};

}  // namespace tovimar
