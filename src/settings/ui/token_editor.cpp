/*
 * Edits the current theme's tokens, with one row per token and a single picker below them that
 * serves whichever token is chosen. The widgets change only the workspace state, and `sync` brings
 * that state back into the rows, the icon segments and the picker. A colour from the dialog goes
 * into the state at once, while saving waits for `save_timer_`, so dragging does not save at every
 * step. `syncing_` and `shown_token_` tell the user's picks from the colours `sync` itself puts
 * into the dialog.
 */
#include "settings/ui/token_editor.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "data/translation.h"
#include "kit/field_message.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/pressable_box.h"
#include "kit/qt_text.h"
#include "kit/segmented_control.h"
#include "kit/settings_blocks.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "settings/app_palette.h"
#include "settings/appearance_choices.h"
#include "settings/settings_save.h"
#include "settings/settings_text_field.h"
#include "settings/theme_families.h"
#include "settings/ui/settings_page_controls.h"
#include "settings/ui/text_link.h"
#include "settings/ui/theme_file_dialogs.h"
#include "workspace/appearance_commands.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// The 30 px swatch of one token; a press opens its picker.
class TokenSwatch : public PressableBox {
public:
    TokenSwatch(const QString& id, QWidget* parent) : PressableBox(id, QSize(30, 30), parent) {}
    void set_fill(QColor fill) {
        // Skips the repaint when the colour is the one already shown.
        if (fill == fill_) return;
        fill_ = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette_qcolor(PaletteToken::BorderStrong), 1));
        painter.setBrush(fill_);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }

private:
    QColor fill_;
};

}  // namespace

// One token's line: swatch, name, reset link with status, and hex value. It keeps no colour state
// of its own beyond what its widgets show; `sync` works everything out from the palette and the
// settings.
class TokenRow : public QWidget {
public:
    TokenRow(StoryWorkspace& workspace, std::string_view token, QWidget* parent)
        : QWidget(parent), token_(token) {
        setProperty("kitRole", "settings-token-row");
        setMinimumHeight(38);
        const QString id = qsv(token);
        const QPointer<StoryWorkspace> handle = &workspace;
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 3, 0, 3);
        // The spacing follows the font: 8 px at a font size of 16 px.
        row->setSpacing(fontInfo().pixelSize() / 2);
        swatch_ = new TokenSwatch("toksw-" + id, this);
        // The press only records the token in the state; the picker appears when the editor's
        // `sync` sees it there.
        swatch_->on_press = [handle, token = token_] {
            if (handle) handle->update([&](WorkspaceState& s) { s.token_picker = token; });
        };
        row->addWidget(swatch_);
        auto* names = new QWidget(this);
        auto* column = new QVBoxLayout(names);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(settings_text("--" + id, 12.5, QFont::Medium, "settings-label", names));
        auto* state_line = new QHBoxLayout;
        state_line->setSpacing(6);
        reset_ = new TextLink("tokreset-" + id, trq("reset"), 10.5, "settings-link", names);
        connect_reset(handle);
        state_line->addWidget(reset_);
        status_ = settings_text({}, 10.5, QFont::Normal, "settings-faint", names);
        status_->setFont(font_at_px(QFont(kit_mono_family), 10.5));
        state_line->addWidget(status_);
        state_line->addStretch(1);
        column->addLayout(state_line);
        // The names take the width that the swatch and the hex chip leave, and a long name cannot
        // push the chip out of the row.
        names->setMinimumWidth(0);
        names->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(names, 1);
        hex_ = settings_text({}, 11.5, QFont::Normal, "settings-hex-chip", this);
        hex_->setFont(font_at_px(QFont(kit_mono_family), 11.5));
        hex_->setFixedSize(92, 26);
        hex_->setContentsMargins(6, 0, 6, 0);
        row->addWidget(hex_);
    }

    void sync(const AppPalette& palette, const AppSettings& settings) {
        // A token the palette does not know is shown as a default `Color` and does not stop the
        // row.
        const Color color = palette_token(palette, token_).value_or(Color{});
        swatch_->set_fill(to_qcolor(color));
        const QString hex = qs(page_hex(color));
        if (hex_->text() != hex) hex_->setText(hex);
        const bool overridden = token_overridden(settings, token_);
        // There is something to reset only when the token has an override; a derived token shows
        // just its status.
        reset_->setVisible(overridden);
        const QString status = trq(overridden ? "overridden" : "derived");
        if (status_->text() != status) status_->setText(status);
    }

private:
    void connect_reset(QPointer<StoryWorkspace> handle) {
        QObject::connect(reset_, &TextLink::pressed, reset_, [handle, token = token_] {
            if (handle) handle->update([&](WorkspaceState& s) { reset_theme_override(s, token); });
        });
    }

    std::string token_;
    TokenSwatch* swatch_ = nullptr;
    TextLink* reset_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* hex_ = nullptr;
};

TokenEditor::TokenEditor(StoryWorkspace& workspace, QWidget* parent)
    : QWidget(parent), workspace_(&workspace) {
    setObjectName("token-editor");
    // Single shot, 250 ms after the pick that started it. The timeout saves whatever the state
    // holds by then, so later picks in that span are included.
    save_timer_.setSingleShot(true);
    save_timer_.setInterval(250);
    connect(&save_timer_, &QTimer::timeout, this, [this] {
        if (workspace_) workspace_->update([](WorkspaceState& s) { (void)save_workspace_settings(s); });
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* back_row = new QHBoxLayout;
    back_row->setSpacing(6);
    back_row->setContentsMargins(0, 0, 0, 8);
    auto* arrow = new QLabel(this);
    show_stroke_icon(arrow, StrokeIcon::arrow_left, 14, PaletteToken::Accent);
    back_row->addWidget(arrow);
    auto* back = new TextLink("set-back", trq("Themes"), 12.5, "settings-link", this);
    connect(back, &TextLink::pressed, this, [this] {
        // Saves a pick still waiting for the timer before the state closes the editor.
        save_picked();
        if (workspace_) {
            workspace_->update([](WorkspaceState& s) {
                s.token_editor_open = false;
                // Clearing the picker and the field's error along with the editor means that
                // reopening it starts without an old token or message.
                s.token_picker.reset();
                s.settings_field_errors.erase("token-hex");
            });
        }
    });
    back_row->addWidget(back);
    back_row->addStretch(1);
    column->addLayout(back_row);

    title_ = settings_text({}, 16, QFont::DemiBold, "settings-title", this);
    title_->setObjectName("token-editor-title");
    column->addWidget(title_);
    column->addSpacing(4);
    QLabel* subtitle = settings_text(
        trq("Seeds drive everything else. Override any derived token; a dot marks overridden "
            "tokens. Changes apply live."),
        12.5, QFont::Normal, "settings-subtitle", this);
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);
    column->addSpacing(16);
    column->addWidget(token_card());
    column->addWidget(icons_card());
}

// Builds the main card: export and import in its header, the token groups and, after all of them,
// the shared picker. The rows start without colours; the first `sync` fills them.
QWidget* TokenEditor::token_card() {
    auto* export_button = new KitButton(trq("Export"), ButtonStyle::plain, ButtonSize::extra_small, this);
    export_button->setObjectName("tok-export");
    connect(export_button, &QAbstractButton::clicked, this, [this] {
        if (workspace_) export_theme_file(*workspace_);
    });
    auto* import_button = new KitButton(trq("Import"), ButtonStyle::plain, ButtonSize::extra_small, this);
    import_button->setObjectName("tok-import");
    connect(import_button, &QAbstractButton::clicked, this, [this] {
        if (workspace_) pick_theme_file_to_import(*workspace_);
    });
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(14, 0, 14, 8);
    column->setSpacing(0);
    for (const TokenGroup& group : token_groups()) {
        column->addSpacing(16);
        column->addWidget(settings_text(
            trq(group.label) + "  " + QString::number(group.tokens.size()), 11, QFont::Normal,
            "settings-faint", body));
        column->addSpacing(4);
        for (std::string_view token : group.tokens) {
            auto* row = new TokenRow(*workspace_, token, body);
            // Keyed by token, and `sync` reaches only the rows in this map, so a token must belong
            // to a single group.
            rows_[std::string(token)] = row;
            column->addWidget(row);
        }
    }
    column->addSpacing(8);
    column->addWidget(picker_panel(body));
    return settings_card(trq("Token editor"), {export_button, import_button}, body, this);
}

// Builds the picker's frame with the token name, the hex field and its message. The colour dialog
// is not made here; `sync` adds it to this column when a token is first chosen.
QWidget* TokenEditor::picker_panel(QWidget* parent) {
    picker_ = new QWidget(parent);
    picker_->setObjectName("token-picker");
    auto* column = new QVBoxLayout(picker_);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(fontInfo().pixelSize() * 3 / 4);
    picker_token_ = settings_text({}, 12.5, QFont::DemiBold, "settings-label", picker_);
    picker_token_->setFixedWidth(140);
    row->addWidget(picker_token_);
    hex_ = new QLineEdit(picker_);
    hex_->setObjectName("token-hex");
    hex_->setFixedWidth(140);
    hex_->setFont(font_at_px(QFont(kit_mono_family), 12));
    connect(hex_, &QLineEdit::returnPressed, this, [this] {
        if (!workspace_) return;
        const std::string typed = hex_->text().toStdString();
        // Both values are copied before the update, so the command does not depend on the field or
        // on a member that `sync` rewrites.
        const std::string token = shown_token_;
        save_timer_.stop();
        workspace_->update([typed, token](WorkspaceState& s) {
            (void)commit_settings_text(s, "token-hex", parse_token_hex(typed),
                                       [&token](AppSettings& a, const std::string& hex) {
                                           // The value is stored under the key made from the
                                           // settings as they are now, then under the token, so it
                                           // belongs to the current theme only.
                                           a.theme_overrides[theme_override_key(a)][token] = hex;
                                       });
        });
    });
    row->addWidget(hex_);
    row->addStretch(1);
    column->addLayout(row);
    // The name "token-hex" ties the parts together: the commit uses it, `sync` looks up the
    // message by it and the back link erases it.
    hex_message_ = new FieldMessage("token-hex", picker_);
    column->addWidget(hex_message_);
    // Hidden until `sync` finds a chosen token in the state.
    picker_->hide();
    return picker_;
}

// Builds the icon settings from a small table. Each control is kept with its segment in
// `icon_segments_`, which is how `sync` later updates it.
QWidget* TokenEditor::icons_card() {
    struct IconRow {
        SettingsSegment segment;
        std::string_view label, description;
    };
    const IconRow rows[] = {
        {SettingsSegment::icon_stroke, "Stroke weight", "Applies to every glyph"},
        {SettingsSegment::icon_cap, "Line ends", {}},
        {SettingsSegment::icon_folder, "Folder icons", {}},
        {SettingsSegment::icon_file, "File-type badge", "Colors come from the File types tokens"},
    };
    std::vector<QWidget*> built;
    for (const IconRow& row : rows) {
        SegmentedControl* control = settings_segment(*workspace_, row.segment, this);
        icon_segments_.push_back({row.segment, control});
        built.push_back(settings_row(row.label, row.description, control));
    }
    return settings_card_rows(trq("Icons"), {}, built, this);
}

// Receives each colour change of the dialog, including those `sync` causes, and turns the user's
// own into overrides of the shown token.
void TokenEditor::picked(const QColor& color) {
    // `syncing_` filters out colours set by `sync`, and an empty token means that no picker is
    // open.
    if (syncing_ || !workspace_ || shown_token_.empty()) return;
    // QColor gives these parts as fractions from 0 to 1, so full red becomes 1.0 and not 255.
    const Color picked{float(color.redF()), float(color.greenF()), float(color.blueF()),
                       float(color.alphaF())};
    const std::string hex = page_hex(picked);
    const std::string token = shown_token_;
    workspace_->update([&](WorkspaceState& s) { set_theme_override(s, token, hex, false); });
    // The timer is not restarted by further picks, so a long drag still saves as it goes. Picks at
    // 0, 100 and 200 ms share the save at 250; one at 300 starts the next wait.
    if (!save_timer_.isActive()) save_timer_.start();
}

// Closing the picker while a save is due saves at once.
void TokenEditor::save_picked() {
    // An inactive timer means that no pick is waiting, so there is nothing to save.
    if (!save_timer_.isActive()) return;
    save_timer_.stop();
    if (workspace_) workspace_->update([](WorkspaceState& s) { (void)save_workspace_settings(s); });
}

// Brings every part of the editor in line with the state. Rows and segments are updated in any
// case; the picker part ends early when no token is chosen.
void TokenEditor::sync(const WorkspaceState& state) {
    const AppSettings& settings = state.current_settings;
    const ThemeFamily* family = find_theme_family(settings.theme_family);
    // A family that is not in the list is titled "custom". A family named X in dark mode reads:
    // Edit “X” · Dark.
    const QString title = trq("Edit “") + (family ? qsv(family->name) : QStringLiteral("custom")) +
                          QString::fromUtf8("\u201D \u00B7 ") +
                          trq(settings.appearance == "dark" ? "Dark" : "Light");
    if (title_->text() != title) title_->setText(title);
    const AppPalette palette = palette_from_settings(settings);
    for (const auto& [token, row] : rows_) row->sync(palette, settings);
    for (const auto& [segment, control] : icon_segments_) sync_settings_segment(control, state, segment);

    picker_->setVisible(state.token_picker.has_value());
    hex_message_->set_message(settings_field_error(state, "token-hex"));
    if (!state.token_picker) {
        // Forgetting the token makes the next opening count as a new one, even for the same token,
        // so the dialog and the hex field are filled again.
        shown_token_.clear();
        return;
    }
    const std::string& token = *state.token_picker;
    const std::optional<Color> color = palette_token(palette, token);
    // For a token missing from the palette the dialog starts at the muted colour, while the hex
    // field below falls back to a default `Color`.
    const QColor shown = color ? to_qcolor(*color) : palette_qcolor(PaletteToken::Muted);
    if (!dialog_) {  // built when first needed: it is the slowest part of the page
        dialog_ = new QColorDialog(picker_);
        // A dialog is a window of its own by default; the plain widget flag lets it sit in the
        // picker's layout.
        dialog_->setWindowFlags(Qt::Widget);
        // A native dialog could not be embedded, and without buttons each colour change takes
        // effect through the signal.
        dialog_->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        dialog_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        connect(dialog_, &QColorDialog::currentColorChanged, this, &TokenEditor::picked);
        picker_->layout()->addWidget(dialog_);
        // Makes the comparison below see another token, so the new dialog gets its first colour.
        shown_token_.clear();
    }
    // Must be worked out before `shown_token_` takes the new value, or the two would always match.
    const bool other_token = token != shown_token_;
    shown_token_ = token;
    picker_token_->setText(qsv(token));
    // For the same token the dialog is corrected only when its colour differs and no save is
    // waiting. While the timer runs the user may still be dragging, and setting the colour would
    // interfere.
    if (other_token || (dialog_->currentColor().rgba() != shown.rgba() && !save_timer_.isActive())) {
        // Setting the colour emits the dialog's change signal, which leads to `picked`. Without
        // the flag, merely opening the picker could turn a derived token into an overridden one.
        syncing_ = true;
        dialog_->setCurrentColor(shown);
        syncing_ = false;
    }
    // Text being typed is not overwritten while the field has the focus, unless another token was
    // chosen.
    if (other_token || !hex_->hasFocus()) {
        const QString hex = qs(page_hex(color.value_or(Color{})));
        // Setting a line edit's text moves the cursor to the end and clears the undo history, so
        // an equal text is left alone.
        if (hex_->text() != hex) hex_->setText(hex);
    }
}

TokenEditor* build_token_editor(StoryWorkspace& workspace, QWidget* parent) {
    return new TokenEditor(workspace, parent);
}

}  // namespace tovimar
