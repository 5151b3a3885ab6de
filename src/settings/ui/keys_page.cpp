/*
 * Builds a page whose tables are thrown away and rebuilt by show_rows, from the shared
 * installed_keys() and the filter text, rather than edited in place. The first sync after a hide
 * starts a timer and reads the key file at once; each tick reads it again on a worker, and hints
 * that differ from the installed ones are installed before the rows are rebuilt. hideEvent stops
 * the timer, which is also how sync knows that the page was away. Filter typing and a language
 * change rebuild the rows without a read.
 */
#include "settings/ui/keys_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "commands/installed_keys.h"
#include "commands/navigation_commands.h"
#include "commands/yazi_key_import.h"
#include "data/translation.h"
#include "kit/key_chip.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_line_edit.h"
#include "kit/kit_theme.h"
#include "kit/pressable_box.h"
#include "kit/qt_text.h"
#include "kit/segmented_control.h"
#include "kit/settings_blocks.h"
#include "kit/settings_table.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "kit/worker_answer.h"
#include "platform/desktop.h"
#include "platform/fs.h"
#include "settings/keys_page_rows.h"
#include "settings/ui/settings_page_controls.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// The pencil of a row: `faint`, `text` under the pointer; a press reveals keymap.toml.
class EditPencil : public PressableBox {
public:
    EditPencil(const QString& id, QWidget* parent) : PressableBox(id, QSize(24, 24), parent) {
        // Hover makes Qt repaint on enter and leave, which paintEvent needs because it picks the
        // ink from underMouse().
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor ink = palette_qcolor(underMouse() ? PaletteToken::Text : PaletteToken::Faint);
        painter.drawPixmap(6, 6, stroke_icon(StrokeIcon::pencil, 12, ink, devicePixelRatioF()));
    }
};

class KeysPage : public SettingsPage {
public:
    KeysPage(StoryWorkspace& workspace, QWidget* parent) : SettingsPage(parent), workspace_(&workspace) {
        setObjectName("settings-page-keys");
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        header_ = settings_page_header(
            "Keys",
            "Windows shortcuts always work. Turn on the Yazi profile to add Vim-style bindings on top.",
            this);
        column->addWidget(header_);
        auto* tools = new QWidget(this);
        auto* tools_row = new QHBoxLayout(tools);
        tools_row->setContentsMargins(0, 0, 0, 12);
        tools_row->setSpacing(fontInfo().pixelSize() / 2);
        auto* magnifier = new QLabel(tools);
        magnifier->setPixmap(stroke_icon(StrokeIcon::magnifier, 14,
                                         palette_qcolor(PaletteToken::Muted), devicePixelRatioF()));
        tools_row->addWidget(magnifier);
        // The filter edit is borrowed: it and its text live on in the workspace, so a rebuilt page
        // keeps the search. It may be null, and then the rows show unfiltered.
        filter_ = workspace.inputs().keys_filter_input;
        if (filter_) {
            filter_->setParent(tools);
            // setParent hides a widget, so it must be shown again.
            filter_->show();
            tools_row->addWidget(filter_, 1);
            connect(filter_, &QLineEdit::textEdited, this, [this] { show_rows(); });
        }
        profile_ = settings_segment(workspace, SettingsSegment::keys_profile, tools);
        tools_row->addWidget(profile_);
        column->addWidget(tools);
        table_holder_ = new QWidget(this);
        auto* holder_column = new QVBoxLayout(table_holder_);
        holder_column->setContentsMargins(0, 0, 0, 0);
        auto* file_button = new KitButton(qs("keymap.toml"), ButtonStyle::ghost, ButtonSize::small);
        file_button->setObjectName("keys-keymap-file");
        show_stroke_icon(file_button, StrokeIcon::pencil, 12, PaletteToken::Muted);
        connect(file_button, &QAbstractButton::clicked, this, [this] { reveal_key_map_file(); });
        column->addWidget(settings_card(trq("Bindings"), {file_button}, table_holder_, this));
        unbound_holder_ = new QWidget(this);
        auto* unbound_column = new QVBoxLayout(unbound_holder_);
        unbound_column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(unbound_holder_);
        // Only the interval is set here; sync starts the timer, so a page that was never synced
        // reads nothing.
        reread_.setInterval(2000);
        connect(&reread_, &QTimer::timeout, this, &KeysPage::read_key_map_file);
        // Needs `filter_`, both holders and their layouts, so it comes after they are set up.
        show_rows();
    }
    ~KeysPage() override {
        // The filter belongs to the workspace and outlives a rebuilt window.
        if (filter_ && workspace_) {
            // Must happen before the base destructor runs, which deletes the child widgets and the
            // filter with them. Both pointers are checked because either object may have gone
            // first.
            filter_->hide();
            filter_->setParent(workspace_->view());
        }
    }

    void sync(const WorkspaceState& state) override {
        sync_settings_segment(profile_, state, SettingsSegment::keys_profile);
        // An idle timer means the page was hidden before or is synced for the first time: read now
        // instead of waiting 2 s for the first tick. Later syncs find it running and start no
        // read.
        if (!reread_.isActive()) {
            reread_.start();
            read_key_map_file();
        }
        if (shown_language_ != current_language_column()) show_rows();
    }

protected:
    void hideEvent(QHideEvent* event) override {
        reread_.stop();
        SettingsPage::hideEvent(event);
    }
    // The long table keeps the page's layout from asking the header for its wrapped height.
    void resizeEvent(QResizeEvent* event) override {
        for (QLabel* label : header_->findChildren<QLabel*>()) {
            // A wrapped label's height depends on its width, so the minimum is worked out again at
            // each resize, from the page's width because the column has no side margins.
            if (label->wordWrap()) label->setMinimumHeight(label->heightForWidth(width()));
        }
        SettingsPage::resizeEvent(event);
    }

private:
    // Loads the hints on a worker and compares them in the answer, the part that handles widgets.
    // Equal hints end there, so an unchanged file costs no rebuild and leaves the rows as they
    // are.
    void read_key_map_file() {
        read_then_answer<std::vector<KeyHint>>(this, "keymap-read", load_key_hints,
                                               [this](std::vector<KeyHint> hints) {
            const InstalledKeys& keys = installed_keys();
            if (hints != keys.hints) {
                const bool yazi = keys.yazi_keys;
                // Braced arguments are evaluated left to right, so build_key_map reads `hints`
                // before they are moved; swapping the two would build the map from moved-out
                // hints.
                install_keys({build_key_map(hints, yazi), std::move(hints), yazi});
                show_rows();
                // Lays the window out at once for the new table height instead of on the next
                // layout event.
                if (QLayout* top = window()->layout()) top->activate();
            }
        });
    }

    // Reads the installed keys and the filter afresh on each call, so callers change those first
    // and then call this. The old table is deleted outright, and no pointer to its widgets may be
    // kept across a call.
    void show_rows() {
        shown_language_ = current_language_column();
        const InstalledKeys& keys = installed_keys();
        const std::string filter = filter_ ? filter_->text().toStdString() : std::string();
        SettingsTable table;
        table.headers = {"Action", "Windows", "Yazi", ""};
        table.widths = {std::nullopt, 120, 120, 36};
        for (const KeysPageRow& row : keys_page_rows(keys.key_map, keys.hints, filter)) {
            QLabel* label = settings_text(trq(row.label), 13, QFont::Normal, "settings-label");
            QWidget* windows = render_key_chip(qs(row.windows));
            QWidget* yazi = render_key_chip(qs(row.yazi));
            auto* edit = new EditPencil(qs(row.edit_id), nullptr);
            edit->on_press = [this] { reveal_key_map_file(); };
            table.rows.push_back({label, windows, yazi, edit});
        }
        QLayout* holder = table_holder_->layout();
        // takeAt hands over the layout item but does not delete its widget, so each is deleted on
        // its own.
        while (QLayoutItem* item = holder->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        holder->addWidget(settings_table(std::move(table), table_holder_));
        show_unbound_rows(keys.hints);
    }

    // The user's rows that bind nothing, one "{on} → {run}" line each; no card when none.
    void show_unbound_rows(const std::vector<KeyHint>& hints) {
        QLayout* holder = unbound_holder_->layout();
        while (QLayoutItem* item = holder->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        const std::vector<KeyHint> unbound = unbound_key_rows(hints);
        // The old card is gone by now, so an empty list leaves the holder blank.
        if (unbound.empty()) return;
        auto* list = new QWidget;
        auto* lines = new QVBoxLayout(list);
        lines->setContentsMargins(14, 8, 14, 10);
        lines->setSpacing(4);
        lines->addWidget(settings_text(
            trq("These rows of keymap.toml bind nothing: key sequences and commands the program does not have."),
            11.5, QFont::Normal, "settings-desc", list));
        for (size_t i = 0; i < unbound.size(); ++i) {
            QLabel* line = settings_text(qs(key_row_text(unbound[i])), 12, QFont::Normal,
                                         "settings-label", list);
            line->setObjectName(QString("keys-unbound-row-%1").arg(i));
            QFont mono = line->font();
            mono.setFamily(kit_mono_family);
            line->setFont(mono);
            line->setTextInteractionFlags(Qt::TextSelectableByMouse);
            lines->addWidget(line);
        }
        holder->addWidget(settings_card(trq("Not bound"), {}, list, unbound_holder_));
    }

    // Shows keymap.toml in the desktop's file manager, or in a pane of ours when none answers;
    // a file not written yet is named instead.
    void reveal_key_map_file() {
        enum class Shown { missing, desktop, not_shown };
        // The path is fetched here and copied into both lambdas, so neither the worker nor the
        // answer reads members of the page.
        const std::string path = yazi_keymap_path();
        read_then_answer<Shown>(
            this, "reveal-keymap",
            [path] {
                if (!path_exists_no_follow(path)) return Shown::missing;
                return show_in_desktop_file_manager(path) ? Shown::desktop : Shown::not_shown;
            },
            [handle = workspace_, path](Shown shown) {
                // The workspace may close before the worker answers; the copied QPointer is null
                // then.
                if (!handle) return;
                handle->update([&](WorkspaceState& s) {
                    if (shown == Shown::missing) {
                        show_command_status(s, tr_named("keymap.toml does not exist yet: {path}",
                                                        {{"path", path}}));
                        return;
                    }
                    if (shown == Shown::not_shown) reveal_in_active_pane(s, path);
                    show_command_status(s, tovimar::tr("Edit bindings in keymap.toml"));
                });
            });
    }

    QPointer<StoryWorkspace> workspace_;
    QPointer<KitLineEdit> filter_;
    QWidget* header_ = nullptr;
    SegmentedControl* profile_ = nullptr;
    QWidget* table_holder_ = nullptr;
    QWidget* unbound_holder_ = nullptr;
    QTimer reread_;
    // The language column the rows were last built for; show_rows sets it.
    int shown_language_ = -1;
};

}  // namespace

SettingsPage* build_keys_page(StoryWorkspace& workspace, QWidget* parent) {
    return new KeysPage(workspace, parent);
}

}  // namespace tovimar
