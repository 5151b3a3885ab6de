/*
 * Builds the page that edits theme, language, accent, pim, font and density settings, and keeps
 * its controls in step with the workspace state. Control handlers do not keep values of their own:
 * they change the state through the workspace, and sync later copies the state back into the
 * controls. The card builders record their controls in member lists while the constructor runs,
 * and sync walks those lists. The same page also hosts the token editor, which takes the place of
 * the main column while it is open.
 */
#include "settings/ui/appearance_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "data/font_families.h"
#include "data/translation.h"
#include "kit/dropdown_button.h"
#include "kit/field_message.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/kit_switch.h"
#include "kit/qt_text.h"
#include "kit/segmented_control.h"
#include "kit/settings_blocks.h"
#include "kit/tick_row.h"
#include "settings/appearance_choices.h"
#include "settings/settings_save.h"
#include "settings/settings_text_field.h"
#include "settings/ui/color_dot.h"
#include "settings/ui/font_family_scan.h"
#include "settings/ui/font_select.h"
#include "settings/ui/settings_page_controls.h"
#include "settings/ui/theme_family_grid.h"
#include "settings/ui/theme_file_dialogs.h"
#include "settings/ui/token_editor.h"
#include "workspace/appearance_commands.h"
#include "workspace/companion_commands.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {


using Flag = bool AppSettings::*;

// One row of the pim card. The member pointer serves both ways: the switch handler writes the
// setting through it and sync reads the switch position through it, so a new plain on/off setting
// needs just a new entry in the table below.
struct PimSwitch {
    const char* name;
    Flag key;
    std::string_view label, description;
};

constexpr PimSwitch kPimSwitches[] = {
    {"pim-companion", &AppSettings::pim_companion, "Show the pim",
     "The pim announces finished tasks, errors and updates in a speech bubble instead of "
     "notification cards."},
    {"pim-fly", &AppSettings::pim_fly_to_target, "Fly to where things happen",
     "Lands next to the folder, drive or button the message is about."},
    {"pim-relay", &AppSettings::pim_relay, "Speak notifications",
     "Operation results and updates appear in the pim's bubble instead of notification cards."},
    {"pim-countdown", &AppSettings::pim_countdown, "Bubble countdown",
     "Show the thin draining bar under the pim's bubble."},
};

// "Show the pim" brings the mascot (back, after it flew off) or sends it away.
void store_pim_switch(WorkspaceState& state, Flag key, bool on, float window_width) {
    if (key == &AppSettings::pim_companion) {
        if (on) companion_turn_on(state, note_now());
        else companion_turn_off(state, window_width, note_now());
        return;
    }
    if (key == &AppSettings::pim_fly_to_target) return set_pim_fly_to_target(state, on);
    // Reached by the relay and countdown switches, which need no more than the new value stored,
    // saved and applied. The two keys handled above go through their own commands instead.
    state.current_settings.*key = on;
    save_settings_and_apply(state);
}

class AppearancePage : public SettingsPage {
public:
    AppearancePage(StoryWorkspace& workspace, QWidget* parent)
        : SettingsPage(parent), workspace_(&workspace) {
        setObjectName("settings-page-appearance");
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Must exist before the card builders run, since they use main_ as the parent of what they
        // create. Keeping all the cards under this one widget also lets sync hide them together
        // when the token editor opens.
        main_ = new QWidget(this);
        auto* main_column = new QVBoxLayout(main_);
        main_column->setContentsMargins(0, 0, 0, 0);
        main_column->setSpacing(0);
        main_column->addWidget(settings_page_header(
            "Appearance", "Theme, fonts and density. Changes apply immediately.", main_));
        main_column->addWidget(theme_card());
        main_column->addWidget(mode_card());
        main_column->addWidget(pim_card());
        huffed_ = settings_text(
            trq("The pim flew off after being clicked too many times. Turn on \"Show the pim\" to "
                "call it back."),
            12, QFont::Normal, "settings-label", main_);
        // Visible or not is decided in sync, from the state.
        huffed_->setObjectName("pim-huffed-notice");
        huffed_->setWordWrap(true);
        huffed_->setContentsMargins(16, 0, 16, 10);
        main_column->addWidget(huffed_);
        main_column->addWidget(fonts_card());
        column->addWidget(main_);
    }

    void sync(const WorkspaceState& state) override {
        const AppSettings& settings = state.current_settings;
        // The main column and the token editor are siblings in the page's layout, and exactly one
        // of them is shown, depending on token_editor_open.
        main_->setVisible(!state.token_editor_open);
        // Built when first opened: the page's first show stays quick.
        if (state.token_editor_open && !editor_) {
            // Kept after it closes: later openings reuse this editor and just show it again.
            editor_ = build_token_editor(*workspace_, this);
            layout()->addWidget(editor_);
        }
        if (editor_) editor_->setVisible(state.token_editor_open);
        if (state.token_editor_open) {
            editor_->sync(state);
            // The hidden main column is not refreshed while the editor is open. Its controls may
            // be out of date until the first sync after the editor closes, which runs through
            // everything below.
            return;
        }
        grid_->sync(state);
        language_->set_value(qs(std::string(language_code(current_language_column()))));
        for (const auto& [which, control] : segments_) sync_settings_segment(control, state, which);
        const std::vector<AccentSwatch> swatches = accent_swatches(settings);
        // Bounded by both lists, so a different number of swatches than dots cannot run past
        // either end. Dots beyond the returned swatches keep their earlier look.
        for (size_t i = 0; i < swatches.size() && i < swatches_.size(); ++i) {
            // The object name carries the current colour, so it changes with the theme; look a dot
            // up by its present hex, not by one remembered from before.
            swatches_[i]->setObjectName(qs("accent-swatch-" + swatches[i].hex));
            swatches_[i]->set_fill(to_qcolor(swatches[i].color));
            swatches_[i]->set_marked(swatches[i].marked);
            // Stored for the press handler, which sends this text as the new accent.
            swatch_hex_[i] = swatches[i].hex;
        }
        for (const auto& [key, control] : pim_) {
            control->set_on(settings.*key);
            // With the pim off, the other three switches are disabled, while its own stays enabled
            // because it is the way to bring the pim back.
            control->setEnabled(key == &AppSettings::pim_companion || settings.pim_companion);
        }
        // Both conditions are needed: the notice goes away as soon as the pim is on screen, even
        // if the huffed flag is still set.
        huffed_->setVisible(settings.pim_huffed && !state.companion.shown);
        sync_fonts(state);
    }

private:
    // Creates a segmented control and records it in segments_. Use this instead of calling
    // settings_segment directly, or sync will not know the control and it will stop following the
    // state.
    SegmentedControl* segment(SettingsSegment which, QWidget* parent) {
        SegmentedControl* control = settings_segment(*workspace_, which, parent);
        segments_.push_back({which, control});
        return control;
    }

    QWidget* theme_card() {
        auto* import = new KitButton(trq("Import"), ButtonStyle::plain, ButtonSize::extra_small, main_);
        import->setObjectName("theme-import");
        // The handler holds a copy of the QPointer, so a press after the workspace is gone does
        // nothing.
        connect(import, &QAbstractButton::clicked, this, [handle = workspace_] {
            if (handle) pick_theme_file_to_import(*handle);
        });
        grid_ = new ThemeFamilyGrid(*workspace_, main_);
        return settings_card(trq("Theme"), {import}, grid_, main_);
    }

    QWidget* mode_card() {
        std::vector<DropdownOption> languages;
        for (const LanguageName& language : kLanguageNames) {
            // The language code is the option's value and the name is its label: the chosen signal
            // hands back the code, and sync selects the current entry by code as well.
            languages.push_back({qs(std::string(language.code)), qs(std::string(language.name))});
        }
        language_ = new DropdownButton("appearance-lang", std::move(languages), main_);
        language_->setObjectName("appearance-lang");
        connect(language_, &DropdownButton::chosen, this, [handle = workspace_](const QString& code) {
            if (!handle) return;
            handle->update([code = code.toStdString()](WorkspaceState& s) {
                language_select_confirm(s, code);
            });
        });
        auto* accents = new QWidget(main_);
        auto* accent_row = new QHBoxLayout(accents);
        accent_row->setContentsMargins(0, 0, 0, 0);
        // Worked through: each 20 px dot sits in a 30 px widget, so two neighbours already have 5
        // + 5 = 10 px between their circles. A spacing of -2 brings that down to the 8 px wanted.
        accent_row->setSpacing(8 - 10);  // the dots keep 5 px for their ring on either side
        for (size_t i = 0; i < kAccentSwatchTokens.size(); ++i) {
            // Created without name or colour; sync supplies both, along with the hex text.
            auto* dot = new ColorDot({}, 20, accents);
            connect(dot, &ColorDot::pressed, this, [this, i] {
                // Looked up by index at the moment of the press, not captured when the dot is
                // built, because sync may give the same dot another colour later.
                const std::string hex = swatch_hex_[i];
                workspace_->update([hex](WorkspaceState& s) { set_theme_override(s, "accent", hex); });
            });
            accent_row->addWidget(dot);
            swatches_.push_back(dot);
        }
        // One slot for each dot, so that index i means the same swatch in both vectors.
        swatch_hex_.resize(swatches_.size());
        return settings_card_rows(
            trq("Mode"), {},
            {settings_row("Language", "Interface language", language_),
             settings_row("Color mode", "Each theme has a light and a dark variant",
                          segment(SettingsSegment::appearance_mode, main_)),
             settings_row("Accent", "Seed color of the active variant", accents),
             settings_row("Workspace tab style", {}, segment(SettingsSegment::ws_tab_style, main_))},
            main_);
    }

    QWidget* pim_card() {
        std::vector<QWidget*> rows;
        for (const PimSwitch& pim : kPimSwitches) {
            // The handler keeps the view in a QPointer and reads its width when the switch is
            // flipped, so a resized window counts with its present size. If the view no longer
            // exists, the width passed on is 0.
            KitSwitch* control = settings_switch(
                *workspace_, pim.name,
                [key = pim.key, view = QPointer<QWidget>(workspace_->view())](WorkspaceState& s, bool on) {
                    store_pim_switch(s, key, on, view ? float(view->width()) : 0.0f);
                },
                main_);
            // The key is stored beside the control so that sync can read the matching setting and
            // recognise the "Show the pim" switch.
            pim_.push_back({pim.key, control});
            rows.push_back(settings_row(pim.label, pim.description, control));
        }
        return settings_card_rows(trq("Pim companion"), {}, rows, main_);
    }

    // Builds the size row's control: a strip with minus button, text field and plus button, and
    // under it the line for an error message. The buttons change the size by one step, while the
    // field commits typed text on Return.
    QWidget* size_stepper() {
        auto* holder = new QWidget(main_);
        auto* holder_column = new QVBoxLayout(holder);
        holder_column->setContentsMargins(0, 0, 0, 0);
        holder_column->setSpacing(2);
        auto* strip = new QWidget(holder);
        strip->setObjectName("ui-font-size-strip");
        strip->setProperty("kitRole", "settings-stepper");
        strip->setFixedHeight(28);
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(1, 1, 1, 1);
        row->setSpacing(0);
        // Makes one step button. The lambda itself is used just during this call, but the inner
        // click handler lives as long as the button, so it takes its own copies of the workspace
        // pointer and of the step.
        const auto step = [this, strip](const char* id, const char* text, float by) {
            auto* button = new KitButton(QString::fromUtf8(text), ButtonStyle::ghost,
                                         ButtonSize::extra_small, strip);
            button->setObjectName(id);
            connect(button, &QAbstractButton::clicked, this, [handle = workspace_, by] {
                if (handle) handle->update([by](WorkspaceState& s) { adjust_ui_font_size(s, by); });
            });
            return button;
        };
        row->addWidget(step("ui-font-size-minus", "\u2212", -1));
        size_ = new QLineEdit(strip);
        size_->setObjectName("ui-font-size");
        size_->setProperty("kitRole", "settings-stepper-value");
        size_->setAlignment(Qt::AlignCenter);
        size_->setFixedWidth(56);
        size_->setFont(font_at_px(QFont(kit_mono_family), 12.5, QFont::Medium));
        // Typing alone changes nothing; the text is taken when Return is pressed. The string is
        // copied out first, so the update works on its own copy of what was typed.
        connect(size_, &QLineEdit::returnPressed, this, [this] {
            const std::string typed = size_->text().toStdString();
            workspace_->update([typed](WorkspaceState& s) {
                std::string_view text = typed;
                // The field shows its value with a unit, so the unit must be accepted back: "16px"
                // is parsed as "16", and "16 px" as "16 " with the space still there.
                if (text.ends_with("px")) text.remove_suffix(2);
                // The new size is applied to the interface just when the commit reports success;
                // otherwise the running size is left as it was. The "ui-font-size" key is the one
                // sync_fonts uses to fetch the error text.
                if (commit_settings_text(s, "ui-font-size", parse_ui_font_size(text),
                                         [](AppSettings& a, float size) { a.ui_font_size = size; })) {
                    apply_ui_font_size(s);
                }
            });
            // sync_fonts does not touch a focused field, so focus is given up here to let a later
            // sync show the stored size again.
            size_->clearFocus();
        });
        row->addWidget(size_);
        row->addWidget(step("ui-font-size-plus", "+", 1));
        holder_column->addWidget(strip, 0, Qt::AlignRight);
        holder->setMinimumWidth(220);  // room for the message under the strip
        size_message_ = new FieldMessage("ui-font-size", holder);
        size_message_->setAlignment(Qt::AlignRight);
        holder_column->addWidget(size_message_);
        return holder;
    }

    // Makes a font picker whose choice is stored under the given kind of font. An empty family
    // name is ignored, so it cannot overwrite the stored font.
    FontSelect* font_select(const char* id, UiFontChoice which, QWidget* parent) {
        auto* select = new FontSelect(id, parent);
        connect(select, &FontSelect::chosen, this, [handle = workspace_, which](const QString& family) {
            if (!handle || family.isEmpty()) return;
            handle->update([which, name = family.toStdString()](WorkspaceState& s) {
                set_ui_font(s, which, name);
            });
        });
        return select;
    }

    QWidget* fonts_card() {
        cjk_ = font_select("settings-font-select-cjk", UiFontChoice::cjk, main_);
        auto* latin = new QWidget(main_);
        auto* latin_row = new QHBoxLayout(latin);
        latin_row->setContentsMargins(0, 0, 0, 0);
        latin_row->setSpacing(8);
        follow_cjk_ = new TickBox(latin, "font-follow-cjk");
        // Flips the stored setting; the tick itself is set from the state in sync_fonts. The
        // interface font is applied again because the Latin font in use may change with it.
        follow_cjk_->on_press = [handle = workspace_] {
            if (!handle) return;
            handle->update([](WorkspaceState& s) {
                s.current_settings.font_western_follow_cjk = !s.current_settings.font_western_follow_cjk;
                (void)save_workspace_settings(s);
                apply_ui_font_size(s);
            });
        };
        latin_row->addWidget(follow_cjk_);
        latin_row->addWidget(settings_text(trq("Same as CJK"), 11.5, QFont::Normal, "settings-desc", latin));
        western_ = font_select("settings-font-select-western", UiFontChoice::western, latin);
        latin_row->addWidget(western_);
        mono_ = font_select("settings-font-select-mono", UiFontChoice::custom, main_);
        return settings_card_rows(
            trq("Fonts & size"), {},
            {settings_row("Interface size", "Minimum 14 px, maximum 22 px", size_stepper()),
             settings_row("CJK font", "Used for Chinese, Japanese and Korean glyphs", cjk_),
             settings_row("Latin font", {}, latin),
             settings_row("Monospace font", "Sizes, dates, paths and code previews", mono_),
             settings_row("List density", "Row height 22 / 26 / 32 px",
                          segment(SettingsSegment::list_density, main_))},
            main_);
    }

    // Refreshes the font card without disturbing input in progress: a size being typed and an open
    // font list are both left alone.
    void sync_fonts(const WorkspaceState& state) {
        const AppSettings& settings = state.current_settings;
        if (!size_->hasFocus()) {
            // The size is shown as a whole number, so a stored 14.6 reads "15 px". The rounding
            // affects just the text, not the setting.
            size_->setText(QString::number(qRound(ui_text_size(settings))) + " px");
        }
        size_message_->set_message(settings_field_error(state, "ui-font-size"));
        // The lists are null until the font scan has delivered them, so this is tried at each sync
        // and done once. Until then the pickers have no items from here, though their values are
        // still set below.
        if (const FontFamilyLists* lists = font_family_lists(); lists && !items_pushed_) {
            cjk_->set_items(lists->cjk);
            western_->set_items(lists->families);
            // The monospace picker is offered all families, not just fixed-width ones, with the
            // default put first.
            mono_->set_items(monospace_font_items(lists->families));
            items_pushed_ = true;
        }
        // An open list and the ones after it keep what the user is doing.
        for (const auto& [select, value] : {std::pair{cjk_, &settings.font_cjk},
                                            std::pair{western_, &settings.font_western},
                                            std::pair{mono_, &settings.font_custom}}) {
            // The order of the list above matters: with the Latin list open, the CJK value is
            // still refreshed, while Latin and monospace wait for a sync after it closes.
            if (select->popup_open()) break;
            select->set_value(*value);
        }
        follow_cjk_->set_ticked(settings.font_western_follow_cjk);
        // While Latin text follows the CJK font, its own picker is disabled but still shows the
        // stored family.
        western_->setEnabled(!settings.font_western_follow_cjk);
    }

    // The controls below are raw pointers because their Qt parents own them; the workspace is not
    // owned by the page, hence the guarded pointer.
    QPointer<StoryWorkspace> workspace_;
    QWidget* main_ = nullptr;
    // Null until the token editor is opened for the first time.
    TokenEditor* editor_ = nullptr;
    ThemeFamilyGrid* grid_ = nullptr;
    DropdownButton* language_ = nullptr;
    std::vector<std::pair<SettingsSegment, SegmentedControl*>> segments_;
    std::vector<ColorDot*> swatches_;
    // Runs parallel to swatches_: entry i is the colour that dot i sets when pressed.
    std::vector<std::string> swatch_hex_;
    std::vector<std::pair<Flag, KitSwitch*>> pim_;
    QLabel* huffed_ = nullptr;
    QLineEdit* size_ = nullptr;
    FieldMessage* size_message_ = nullptr;
    FontSelect* cjk_ = nullptr;
    FontSelect* western_ = nullptr;
    FontSelect* mono_ = nullptr;
    TickBox* follow_cjk_ = nullptr;
    // Set once the pickers have their items. Later syncs then skip the refill, so a changed font
    // list would not reach them while this stays true.
    bool items_pushed_ = false;
};

}  // namespace

SettingsPage* build_appearance_page(StoryWorkspace& workspace, QWidget* parent) {
    return new AppearancePage(workspace, parent);
}

}  // namespace tovimar
