/*
 * Shows the opener rules held in the workspace state and sends what the user types back into that
 * state. Data runs in a circle: a key or a click changes the state through the workspace's update,
 * and sync, run on the refreshed signal, copies the state into the widgets. The widgets are built
 * once in the constructor, which must come before the first sync; only the rule rows are made
 * again, when the rules differ from those last shown. Opening and closing are a flag in the state,
 * and sync turns its changes into show, hide and focus moves.
 */
#include "view/ui/opener_rules_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "commands/navigation_commands.h"
#include "commands/opener_commands.h"
#include "commands/opener_rules.h"
#include "data/font_families.h"
#include "data/translation.h"
#include "kit/dialog_parts.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_line_edit.h"
#include "kit/kit_theme.h"
#include "kit/overlay_foot.h"
#include "kit/overlay_host.h"
#include "kit/plain_parts.h"
#include "kit/qt_text.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "kit/text_lines.h"
#include "kit/theme_follow.h"
#include "platform/desktop.h"
#include "workspace/overlay_moves.h"
#include "workspace/ui/overlay_drag.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// Names the layer and is also the key of its drag offset: the drag begun in eventFilter and the
// offset read in sync must use the same id, or the panel would not follow the pointer.
constexpr std::string_view kOverlayId = "opener-overlay";


// An empty list gets words of its own instead of a blank cell; {"*.md", "*.txt"} becomes "*.md,
// *.txt".
QString joined_exts(const std::vector<std::string>& exts) {
    if (exts.empty()) return trq("(all files)");
    QStringList parts;
    for (const std::string& ext : exts) parts << qs(ext);
    return parts.join(", ");
}

// The 14 px square matches the 14 px gap that build leaves before the column titles, so the titles
// stand above their cells.
QWidget* icon_cell(StrokeIcon icon, PaletteToken colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(14, 14);
    show_stroke_icon(label, icon, 14, colour);
    return label;
}

}  // namespace

// The editor starts hidden and is filled by the first sync that finds it open; sync uses the
// widgets made in build without checking most of them.
OpenerRulesView::OpenerRulesView(StoryWorkspace* workspace, QWidget* parent)
    : OverlayLayer(qs(std::string(kOverlayId)), Placement::centred, parent),
      workspace_(workspace) {
    connect(this, &OverlayLayer::pressed_outside, this, &OpenerRulesView::close_silently);
    connect(workspace, &StoryWorkspace::refreshed, this, &OpenerRulesView::sync);
    build();
    hide();
}

// Drops the half-typed line along with the flag, so the editor opens empty next time. Nothing is
// hidden here: sync does that when it sees the flag down.
void OpenerRulesView::close_silently() {
    if (!workspace_) return;
    workspace_->update([](WorkspaceState& s) {
        s.opener_rules_open = false;
        s.opener_rule_input.clear();
    });
}

// Sizes taken from rem stay as they were at construction, since this runs once; with a text size
// of 16 the half-rem gaps are 8 px.
void OpenerRulesView::build() {
    const int rem = static_cast<int>(ui_text_size(workspace_->state().current_settings));
    // The click handlers hold this guarded pointer by value; it turns null when the workspace is
    // destroyed, and they then skip the update.
    const QPointer<StoryWorkspace> handle = workspace_;
    auto* panel = new OverlayPanel("opener-panel", 10);
    panel->setFixedSize(640, 480);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = make_dialog_header({}, panel);
    header_->setObjectName("opener-dlg-h");
    header_->installEventFilter(this);
    // Looked up before the close button joins the header, so the search meets only what
    // make_dialog_header put there. The text stays empty until sync writes it.
    title_ = header_->findChild<QLabel*>();
    auto* close = new KitButton("", ButtonStyle::ghost, ButtonSize::extra_small, header_);
    close->setObjectName("opener-x");
    show_stroke_icon(close, StrokeIcon::cross, 14, PaletteToken::Muted);
    connect(close, &QAbstractButton::clicked, this, &OpenerRulesView::close_silently);
    header_->layout()->addWidget(close);
    column->addWidget(header_);

    QWidget* body = make_dialog_body(rem, panel);
    // The cast is unchecked and relies on make_dialog_body giving its widget a vertical box
    // layout.
    auto* body_column = static_cast<QVBoxLayout*>(body->layout());
    empty_ = plain_text(trq("No rules yet; or configure [opener.*] in yazi.toml."), 12,
                        PaletteToken::Muted, body);
    body_column->addWidget(empty_);

    frame_ = new QWidget(body);
    frame_->setObjectName("opener-frame");
    // A plain QWidget needs this attribute for the style sheet's border to be painted.
    frame_->setAttribute(Qt::WA_StyledBackground);
    follow_theme_sheet(frame_, [] {
        return QString("#opener-frame { border: 1px solid %1; border-radius: 6px; }")
            .arg(palette_qcolor(PaletteToken::Border).name());
    });
    frame_->setMaximumHeight(260);
    auto* frame_column = new QVBoxLayout(frame_);
    // One pixel on each side keeps the heads and the list off the 1 px border.
    frame_column->setContentsMargins(1, 1, 1, 1);
    frame_column->setSpacing(0);
    auto* heads = new QWidget(frame_);
    heads->setFixedHeight(28);
    auto* head_row = new QHBoxLayout(heads);
    head_row->setContentsMargins(rem / 2, 0, rem / 2, 0);
    head_row->setSpacing(rem / 2);
    head_row->addSpacing(14);
    // A width of 0 marks the column that takes the remaining space. 110 and 140 must equal the
    // fixed widths in show_rules, or heads and cells drift apart.
    for (const auto& [title, width] : {std::pair{"Name", 110}, std::pair{"Match", 140},
                                      std::pair{"Run", 0}}) {
        QLabel* head = plain_text(trq(title), 12, PaletteToken::Muted, heads);
        if (width > 0) head->setFixedWidth(width);
        head_row->addWidget(head, width > 0 ? 0 : 1);
    }
    // Leaves room at the end of the heads where each rule row has its pencil button.
    head_row->addSpacing(24);
    frame_column->addWidget(heads);
    auto* scroll = new QScrollArea(frame_);
    scroll->setFrameShape(QFrame::NoFrame);
    // The list follows the viewport's width, so the command column can stretch and cut its text;
    // with the horizontal bar off, a wider list would have its right end out of reach.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    list->setObjectName("opener-rules");
    rule_rows_ = new QVBoxLayout(list);
    rule_rows_->setContentsMargins(0, 0, 0, 0);
    rule_rows_->setSpacing(0);
    scroll->setWidget(list);
    frame_column->addWidget(scroll, 1);
    body_column->addWidget(frame_, 1);

    auto* input_row = new QHBoxLayout;
    input_row->setSpacing(rem / 2);
    // Both arrays run parallel to fields_: name, extensions, command. As in the heads, 0 means the
    // field stretches.
    const std::array<int, 3> widths = {120, 140, 0};
    const std::array<const char*, 3> placeholders = {"name", "*.ext, *.ext", "command \"$@\""};
    for (size_t i = 0; i < fields_.size(); ++i) {
        fields_[i] = new KitLineEdit(QString("opener-field-%1").arg(i), trq(placeholders[i]),
                                     KitLineEdit::Echo::plain, body);
        fields_[i]->setFixedHeight(28);
        QFont font = fields_[i]->font();
        font.setPixelSize(12);
        if (i == 2) font.setFamily(kit_mono_family);
        fields_[i]->setFont(font);
        if (widths[i] > 0) {
            fields_[i]->setFixedWidth(widths[i]);
        } else {
            fields_[i]->setMinimumWidth(0);
            // Ignoring the size hint makes the command field take just what the other two and the
            // button leave of the fixed 640 px card.
            fields_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        }
        // rem is captured by value because the function can be called again after build has
        // returned.
        follow_theme_sheet(fields_[i], [rem] {
            // The two-string arg fills %1 and %2 together, and the later calls take the lowest
            // marker left: %3 is the padding, 8 px for a rem of 16, and %4 the focus colour.
            return QString("QLineEdit { color: %1; background: transparent; border: 1px solid %2;"
                           " border-radius: 6px; padding: 0 %3px; }"
                           " QLineEdit:focus { border-color: %4; }")
                .arg(palette_qcolor(PaletteToken::Text).name(),
                     palette_qcolor(PaletteToken::Border).name())
                .arg(rem / 2)
                .arg(palette_qcolor(PaletteToken::Accent).name());
        });
        // The filter sees a key before the line edit does, which is what lets ";", Backspace and
        // Enter be taken away from it.
        fields_[i]->installEventFilter(this);
        // textEdited is emitted for the user's edits and not for setText, so the texts written by
        // sync do not come back as new edits.
        connect(fields_[i], &QLineEdit::textEdited, this, &OpenerRulesView::fields_edited);
        input_row->addWidget(fields_[i], widths[i] > 0 ? 0 : 1);
    }
    auto* add = new KitButton(trq("Add"), ButtonStyle::plain, ButtonSize::small, body);
    add->setObjectName("opener-add");
    // The button reads no field: fields_edited has already put the typed text into the state that
    // add_opener_rule is given.
    connect(add, &QAbstractButton::clicked, this, [handle] {
        if (handle) handle->update(add_opener_rule);
    });
    input_row->addWidget(add);
    body_column->addLayout(input_row);
    body_column->addWidget(plain_text(trq("Type name;exts;command \u2014 Enter adds the rule."), 12,
                                      PaletteToken::Muted, body));
    column->addWidget(body, 1);

    auto* footer = new OverlayFoot("opener-foot", panel);
    footer->setFixedHeight(52);
    auto* open_toml = new KitButton(trq("Open yazi.toml"), ButtonStyle::ghost, ButtonSize::small,
                                    footer);
    open_toml->setObjectName("opener-open-toml");
    // Revealing the file needs no workspace, so it stands outside the check; only the status
    // message depends on it.
    connect(open_toml, &QAbstractButton::clicked, this, [handle] {
        reveal_in_file_manager(yazi_toml_path());
        if (handle) {
            handle->update([](WorkspaceState& s) { show_command_status(s, tovimar::tr("revealed yazi.toml")); });
        }
    });
    footer->row()->addWidget(open_toml);
    footer->row()->addStretch(1);
    auto* close_button = new KitButton(trq("Close"), ButtonStyle::ghost, ButtonSize::small, footer);
    close_button->setObjectName("opener-close");
    connect(close_button, &QAbstractButton::clicked, this, &OpenerRulesView::close_silently);
    footer->row()->addWidget(close_button);
    column->addWidget(footer);
    set_panel(panel);
}

// Compares by value and returns early, so a refresh that left the rules alone keeps the rows and
// the scroll position. shown_rules_ starts without a value, which differs even from an empty list,
// so the first call builds.
void OpenerRulesView::show_rules(const std::vector<OpenerRule>& rules) {
    if (shown_rules_ == rules) return;
    shown_rules_ = rules;
    // The old rows and the stretch below them have to go first, or the new rows would be added
    // underneath.
    clear_layout(rule_rows_);
    const int rem = static_cast<int>(ui_text_size(workspace_->state().current_settings));
    const QPointer<StoryWorkspace> handle = workspace_;
    for (size_t i = 0; i < rules.size(); ++i) {
        auto* row = new QWidget;
        row->setObjectName(QString("opener-rule-%1").arg(i));
        row->setMinimumHeight(32);
        // Separators stand between rows: with three rules, rows 0 and 1 get one and row 2 does
        // not.
        if (i + 1 < rules.size()) {
            row->setAttribute(Qt::WA_StyledBackground);
            // The selector names this row, so the border is not inherited by the labels and the
            // button inside it.
            row->setStyleSheet(QString("#opener-rule-%1 { border-bottom: 1px solid %2; }")
                                   .arg(i)
                                   .arg(palette_qcolor(PaletteToken::Border).name()));
        }
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(rem / 2, 0, rem / 2, 0);
        cells->setSpacing(rem / 2);
        cells->addWidget(icon_cell(StrokeIcon::grip, PaletteToken::Faint, row));
        auto* name = new CutLine(qs(rules[i].name), font().family(), 12.5, PaletteToken::Text, row);
        // Works on a copy of the label's own font, so the family and the 12.5 size given above
        // survive the change of weight.
        QFont bold = name->font();
        bold.setWeight(QFont::DemiBold);
        name->setFont(bold);
        name->setFixedWidth(110);
        cells->addWidget(name);
        auto* match = new CutLine(joined_exts(rules[i].exts), kit_mono_family, 11.5,
                                  PaletteToken::Muted, row);
        match->setFixedWidth(140);
        cells->addWidget(match);
        cells->addWidget(
            new CutLine(qs(rules[i].run), kit_mono_family, 11.5, PaletteToken::Muted, row), 1);
        auto* edit = new KitButton("", ButtonStyle::ghost, ButtonSize::extra_small, row);
        edit->setObjectName(QString("opener-edit-%1").arg(i));
        show_stroke_icon(edit, StrokeIcon::pencil, 14, PaletteToken::Muted);
        // No row index is captured, since the pencil acts on the whole file and not on its own
        // rule.
        connect(edit, &QAbstractButton::clicked, this, [handle] {
            reveal_in_file_manager(yazi_toml_path());
            if (handle) {
                handle->update(
                    [](WorkspaceState& s) { show_command_status(s, tovimar::tr("Edit rules in yazi.toml")); });
            }
        });
        cells->addWidget(edit);
        rule_rows_->addWidget(row);
    }
    // Takes up spare height, so a few rules stay at the top instead of spreading over the list.
    rule_rows_->addStretch(1);
}

// Runs on every refresh, open or not, so repeating it with an unchanged state must not disturb
// typing. shown_ remembers the last visibility, and focus moves on opening and closing hang on it.
void OpenerRulesView::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    if (!state.opener_rules_open) {
        // Focus goes back to the workspace only on the step from shown to hidden; without this
        // check each refresh with a closed editor would take the focus from whatever holds it.
        if (shown_) {
            shown_ = false;
            hide();
            workspace_->view()->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    const std::vector<OpenerRule>& rules = state.yazi_config.openers;
    if (title_) {
        title_->setText(QString("%1 (%2)").arg(trq("Opener rules")).arg(rules.size()));
    }
    empty_->setVisible(rules.empty());
    frame_->setVisible(!rules.empty());
    show_rules(rules);
    // The line changed elsewhere (keys routed by the workspace, an add that emptied it): the
    // fields take its pieces; a field being typed into already holds its own.
    const OpenerRuleFields pieces = opener_rule_fields(state.opener_rule_input);
    bool typing_here = false;
    for (size_t i = 0; i < fields_.size(); ++i) {
        // Focus is noted before the text comparison, because a field that already matches skips
        // the rest of the loop.
        typing_here = typing_here || fields_[i]->hasFocus();
        // An equal text is left alone: setText would put the cursor at the end and clear the undo
        // history while the user types in the middle.
        if (fields_[i]->text().toStdString() == pieces[i]) continue;
        const QSignalBlocker quiet(fields_[i]);
        fields_[i]->setText(qs(pieces[i]));
    }
    // After an add the next rule starts at its name.
    const bool emptied = !shown_line_.empty() && state.opener_rule_input.empty();
    // Stored after the comparison above, which needs the line of the previous sync: "a;*.md;b"
    // followed by "" counts as emptied once, and the next "" does not.
    shown_line_ = state.opener_rule_input;
    // Needs a field to have had the focus, so a line emptied from elsewhere does not pull the
    // keyboard here.
    if (typing_here && emptied) fields_[0]->setFocus(Qt::OtherFocusReason);

    const OverlayOffset offset = overlay_drag_offset(state.overlay_moves, kOverlayId);
    set_offset(QPointF(offset.x, offset.y));
    // The layer covers its whole parent, and the panel is placed inside it with the offset set
    // above.
    setGeometry(parentWidget()->rect());
    // Only the step from hidden to shown puts the focus in the name field; later refreshes leave
    // it where the user has it.
    if (!shown_) {
        shown_ = true;
        show();
        fields_[0]->setFocus(Qt::OtherFocusReason);
    }
    raise();
}

// Joins all three fields, not just the edited one, because the state keeps them as a single line.
void OpenerRulesView::fields_edited() {
    if (!workspace_) return;
    OpenerRuleFields typed;
    for (size_t i = 0; i < fields_.size(); ++i) typed[i] = fields_[i]->text().toStdString();
    // The line is worked out in the capture and owned by the closure. The flag is checked inside,
    // so a late edit cannot refill the line that close_silently cleared.
    workspace_->update([line = opener_rule_line(typed)](WorkspaceState& s) {
        if (s.opener_rules_open) s.opener_rule_input = line;
    });
}

bool OpenerRulesView::step_between_fields(size_t field, const QKeyEvent& key) {
    // Shift is left out of the test because some keyboard layouts need it to type ";", while Ctrl
    // and Alt combinations stay free for shortcuts.
    const bool plain = !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // The last field has no successor, so ";" is typed there as text and a command such as "a; b"
    // can be entered.
    if (plain && key.text() == ";" && field + 1 < fields_.size()) {
        fields_[field + 1]->setFocus(Qt::OtherFocusReason);
        // Text already in the next field is kept, and typing goes in front of it.
        fields_[field + 1]->setCursorPosition(0);
        return true;
    }
    // The emptiness test keeps Backspace an ordinary delete while there is text. The key that
    // moves back is consumed, so it does not also remove the last character of the field before.
    if (plain && key.key() == Qt::Key_Backspace && field > 0 && fields_[field]->text().isEmpty()) {
        fields_[field - 1]->setFocus(Qt::OtherFocusReason);
        fields_[field - 1]->end(false);
        return true;
    }
    return false;
}

// Returning true ends the event here. The rest, including keys that neither step nor add, goes on
// to the base layer's filter.
bool OpenerRulesView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header_ && begin_overlay_drag(workspace_, watched, event, kOverlayId)) {
        return true;
    }
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (watched != fields_[i] || event->type() != QEvent::KeyPress) continue;
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (step_between_fields(i, key)) return true;
        // Return is the main key and Enter the one on the number pad. Without a workspace the key
        // is passed on unhandled.
        if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && workspace_) {
            workspace_->update(add_opener_rule);
            return true;
        }
    }
    return OverlayLayer::eventFilter(watched, event);
}

// The workspace's view is passed as the parent, so Qt's parent ownership governs the editor's
// lifetime and no pointer is kept here.
void install_opener_rules_view(StoryWorkspace& workspace) {
    workspace.overlays()->add(OverlayKind::opener_rules,
                              new OpenerRulesView(&workspace, workspace.view()));
}

}  // namespace tovimar
