/*
 * Builds the Advanced page: controls bound to fields of YaziConfig, and a list of outside tools
 * with their found state. Each control is made together with its write-back handler and recorded
 * with the field it edits, so sync can refresh them all in two loops. Tool rows are recorded in
 * the order of kToolRows and filled in by probe, which matches the answers by index. A timer
 * repeats the probe every 2 s from the first sync until the page is hidden.
 */
#include "settings/ui/advanced_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "commands/opener_commands.h"
#include "commands/yazi_command_dispatch.h"
#include "data/translation.h"
#include "kit/dropdown_button.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_switch.h"
#include "kit/qt_text.h"
#include "kit/settings_blocks.h"
#include "kit/worker_answer.h"
#include "settings/tool_probes.h"
#include "settings/ui/settings_page_controls.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {


using Found = std::array<bool, kToolRows.size()>;
using YaziFlag = bool YaziConfig::*;
using YaziText = std::string YaziConfig::*;

// These strings are stored in the configuration as they stand; only the labels made from them in
// choice are translated.
constexpr std::string_view kSortValues[] = {"alphabetical", "natural", "mtime", "btime", "size", "extension"};
constexpr std::string_view kLinemodeValues[] = {"none", "size", "mtime", "btime", "permissions", "owner"};

// The 8 px status dot: `ok` when found, `warn` when missing.
class StatusDot : public QWidget {
public:
    explicit StatusDot(QWidget* parent) : QWidget(parent) { setFixedSize(8, 8); }
    void set_found(bool found) {
        found_ = found;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette_qcolor(found_ ? PaletteToken::Ok : PaletteToken::Warn));
        painter.drawEllipse(rect());
    }

private:
    // Until the first probe answers, the dot has the colour of a missing tool.
    bool found_ = false;
};

// The two widgets of a tool row that probe changes; Qt parents own them.
struct ToolLine {
    StatusDot* dot;
    QLabel* status;
};

class AdvancedPage : public SettingsPage {
public:
    AdvancedPage(StoryWorkspace& workspace, QWidget* parent)
        : SettingsPage(parent), workspace_(&workspace) {
        setObjectName("settings-page-advanced");
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(settings_page_header("Advanced", "yazi.toml options and external tools.", this));
        // Made before the card because it is handed to the last row as its control.
        auto* reload = new KitButton(trq("Reload"), ButtonStyle::plain, ButtonSize::small, this);
        reload->setObjectName("yazi-reload");
        connect(reload, &QAbstractButton::clicked, this, [this] {
            if (workspace_) workspace_->update(reload_yazi_config);
        });
        column->addWidget(settings_card_rows(
            trq("yazi.toml · [mgr]"), {},
            {settings_row("Show hidden (dot) files", {}, flag("yazi-hidden", &YaziConfig::show_hidden)),
             settings_row("Directories first", {}, flag("yazi-dirfirst", &YaziConfig::sort_dir_first)),
             settings_row("Sort by", {}, choice("yazi-sort", kSortValues, &YaziConfig::sort_by)),
             settings_row("Reverse order", {}, flag("yazi-rev", &YaziConfig::sort_reverse)),
             settings_row("Line mode", "Extra column next to the name",
                          choice("yazi-linemode", kLinemodeValues, &YaziConfig::linemode)),
             settings_row("Reload configuration",
                          "Re-read yazi.toml and theme.toml (not keymap.toml)",
                          reload)},
            this));
        std::vector<QWidget*> rows;
        // Each call also appends to tools_, so this loop fixes the order that probe depends on.
        for (const ToolRow& tool : kToolRows) rows.push_back(tool_row(tool));
        column->addWidget(settings_card_rows(trq("Dependencies"), {}, rows, this));
        probe_timer_.setInterval(2000);
        connect(&probe_timer_, &QTimer::timeout, this, &AdvancedPage::probe);
    }

    void sync(const WorkspaceState& state) override {
        const YaziConfig& config = state.yazi_config;
        // Each key is a pointer to a member, so config.*key reads the field that this control
        // edits.
        for (const auto& [key, control] : flags_) control->set_on(config.*key);
        for (const auto& [key, control] : choices_) control->set_value(qs(config.*key));
        // Only the first sync after building or hiding finds the timer stopped. It probes at once;
        // later syncs leave the running timer alone.
        if (!probe_timer_.isActive()) {
            probe_timer_.start();
            probe();
        }
    }

protected:
    void hideEvent(QHideEvent* event) override {
        probe_timer_.stop();
        SettingsPage::hideEvent(event);
    }

private:
    // Makes a switch wired both ways: the handler writes the field and stores the settings, and
    // the entry in flags_ lets sync write the field back to the switch.
    KitSwitch* flag(const char* name, YaziFlag key) {
        KitSwitch* control = settings_switch(
            *workspace_, name,
            [key](WorkspaceState& s, bool on) {
                s.yazi_config.*key = on;
                store_view_settings(s);
            },
            this);
        flags_.push_back({key, control});
        return control;
    }

    // Taking the array by reference lets N be deduced, 6 for both lists, and the loop needs no
    // separate count.
    template <size_t N>
    DropdownButton* choice(const char* name, const std::string_view (&values)[N], YaziText key) {
        std::vector<DropdownOption> options;
        for (std::string_view value : values) options.push_back({qsv(value), trq(value)});
        auto* control = new DropdownButton(name, std::move(options), this);
        // The member pointer is captured by value, since the handler outlives this call.
        connect(control, &DropdownButton::chosen, this, [this, key](const QString& value) {
            if (!workspace_) return;
            workspace_->update([key, value = value.toStdString()](WorkspaceState& s) {
                s.yazi_config.*key = value;
                store_view_settings(s);
            });
        });
        choices_.push_back({key, control});
        return control;
    }

    // Builds one row with name and purpose on the left and status on the right. The status stays
    // empty until a probe answers.
    QWidget* tool_row(const ToolRow& tool) {
        auto* dot = new StatusDot(this);
        auto* title = new QWidget(this);
        auto* title_row = new QHBoxLayout(title);
        title_row->setContentsMargins(0, 0, 0, 0);
        title_row->setSpacing(fontInfo().pixelSize() / 2);
        title_row->addWidget(dot);
        title_row->addWidget(settings_text(qsv(tool.name), 13, QFont::Medium, "settings-label", title), 1);
        auto* texts = new QWidget(this);
        auto* text_column = new QVBoxLayout(texts);
        text_column->setContentsMargins(0, 0, 0, 0);
        text_column->setSpacing(0);
        text_column->addWidget(title);
        QLabel* purpose = settings_text(trq(tool.purpose), 11.5, QFont::Normal, "settings-desc", texts);
        text_column->addWidget(purpose);
        auto* status = settings_text({}, 11.5, QFont::Normal, "settings-desc", this);
        // The size is read before the push here and reduced by one after it below, so the first
        // tool gets tool-status-0 and tool-row-0.
        status->setObjectName(QString("tool-status-%1").arg(tools_.size()));
        status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        status->setWordWrap(true);
        // A fixed width with word wrap makes a long message grow in height, not in width.
        status->setFixedWidth(200);
        tools_.push_back({dot, status});
        auto* row = new QWidget(this);
        row->setObjectName(QString("tool-row-%1").arg(tools_.size() - 1));
        row->setMinimumHeight(48);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 8, 14, 8);
        line->setSpacing(fontInfo().pixelSize() * 3 / 4);
        texts->setMinimumWidth(0);
        // The texts give up their own width and take what the 200 px status leaves.
        texts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(texts, 1);
        line->addWidget(status);
        return row;
    }

    void probe() {
        // probe_tools runs as the job, and the lambda puts its flags into the widgets afterwards.
        read_then_answer<Found>(this, "tool-probes", probe_tools, [this](Found found) {
            for (size_t i = 0; i < found.size(); ++i) {
                // The index is valid in all three lists: found and kToolRows have the same size by
                // type, and the constructor added one entry to tools_ per row.
                tools_[i].dot->set_found(found[i]);
                tools_[i].status->setText(found[i] ? trq("available") : trq(kToolRows[i].missing));
                tools_[i].status->setProperty("kitRole", found[i] ? "settings-desc" : "settings-warn");
                tools_[i].status->setProperty("selected", found[i]);
                // Qt does not restyle a widget when a dynamic property changes. Unpolishing and
                // polishing after both properties are set makes the style sheet match again.
                tools_[i].status->style()->unpolish(tools_[i].status);
                tools_[i].status->style()->polish(tools_[i].status);
            }
            // The rows take their new heights now, not at a later turn of the loop.
            if (QLayout* top = window()->layout()) top->activate();
        });
    }

    // Null once the workspace is destroyed, which the reload and dropdown handlers check.
    QPointer<StoryWorkspace> workspace_;
    std::vector<std::pair<YaziFlag, KitSwitch*>> flags_;
    std::vector<std::pair<YaziText, DropdownButton*>> choices_;
    std::vector<ToolLine> tools_;
    QTimer probe_timer_;
};

}  // namespace

// The page belongs to the parent, or to the caller if that is null.
SettingsPage* build_advanced_page(StoryWorkspace& workspace, QWidget* parent) {
    return new AdvancedPage(workspace, parent);
}

}  // namespace tovimar
