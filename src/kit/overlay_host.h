#pragma once
// Stacks the window's overlays, floating windows and drag ghosts over the root view in one fixed
// order, whatever order they open in: a later kind always paints above an earlier one.

#include <QObject>
#include <QPointer>
#include <array>

class QWidget;

namespace tovimar {

enum class OverlayKind {
    recycle_bin,
    which_key,
    spotter,
    command_palette,
    keymap,
    search_popup,
    file_drag_ghost,
    dock_drag_ghost,
    settings_window,
    remote_window,
    bulk_rename,
    confirm,
    open_with,
    quick_look,
    run_command,
    opener_rules,
    bulk_create,
    paste_conflict,
};

inline constexpr size_t kOverlayKindCount = 18;

class OverlayHost : public QObject {
public:
    explicit OverlayHost(QWidget* root);

    // `layer` becomes a child of the root, in the place of its kind; shown layers restack.
    void add(OverlayKind kind, QWidget* layer);
    QWidget* layer(OverlayKind kind) const;

    // Raises the shown layers in their order.
    void restack();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> root_;
    std::array<QPointer<QWidget>, kOverlayKindCount> layers_;
};

}  // namespace tovimar
