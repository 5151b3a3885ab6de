/*
 * Builds the About page and keeps it in step with the workspace state. The constructor lays out
 * the sections from top to bottom and keeps pointers to the widgets that change later; sync then
 * writes the state into them. Buttons and links act through workspace updates or the install and
 * update actions. Avatars and the install record are read through read_then_answer, whose answers
 * fill the widgets. A timer, started by sync and stopped on hiding, repeats the record read.
 */
#include "settings/ui/about_page.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>

#include "app/install_record.h"
#include "app/ui/install_actions.h"
#include "app/ui/update_actions.h"
#include "app/update_curl.h"
#include "commands/path_commands.h"
#include "data/data_paths.h"
#include "data/translation.h"
#include "kit/field_message.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_switch.h"
#include "kit/qt_text.h"
#include "kit/settings_blocks.h"
#include "kit/settings_table.h"
#include "kit/worker_answer.h"
#include "platform/fs.h"
#include "settings/about_rules.h"
#include "settings/credit_avatars.h"
#include "settings/settings_save.h"
#include "settings/settings_text_field.h"
#include "settings/ui/settings_page_controls.h"
#include "settings/ui/text_link.h"
#include "workspace/ui/story_workspace.h"
#include "workspace/uninstall_question.h"

namespace tovimar {
namespace {

// One key ties three places together: the folder prompt stores its error under it, sync looks the
// error up, and the FieldMessage is built with it.
constexpr std::string_view kInstallFolderControl = "install-folder";

// The pim's silhouette in the text colour: a round body, two ears and a tail.
class PimLogo : public QWidget {
public:
    explicit PimLogo(QWidget* parent) : QWidget(parent) {
        setObjectName("settings-about-logo");
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette_qcolor(PaletteToken::Text));
        // The shape is drawn in a 512 by 512 space. At 40 px the scale is 40/512, about 0.078, so
        // the 320 wide body comes out 25 px wide.
        painter.scale(width() / 512.0, height() / 512.0);
        QPainterPath pim;
        pim.addEllipse(QRectF(96, 150, 320, 300));
        // The ears are open lines of three points; filling a path closes each of them implicitly.
        pim.moveTo(140, 210);
        pim.lineTo(120, 60);
        pim.lineTo(230, 160);
        pim.moveTo(372, 210);
        pim.lineTo(392, 60);
        pim.lineTo(282, 160);
        pim.addEllipse(QRectF(380, 330, 110, 70));
        // simplified merges the overlapping shapes into one outline. With the default odd-even
        // fill, the places where ears and tail overlap the body would otherwise stay empty.
        painter.drawPath(pim.simplified());
    }
};

// A credit's avatar, 18 px with 4 px corners; the credit's initial until the picture is read.
class Avatar : public QWidget {
public:
    Avatar(QChar initial, QWidget* parent) : QWidget(parent), initial_(initial) {
        setFixedSize(18, 18);
    }
    void set_picture(const QImage& picture) {
        picture_ = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath corners;
        corners.addRoundedRect(QRectF(rect()), 4, 4);
        if (!picture_.isNull()) {
            // The clip gives the picture its round corners, and drawing into the widget's
            // rectangle scales an image of whatever size to 18 px.
            painter.setClipPath(corners);
            painter.drawImage(QRectF(rect()), picture_);
            // The fallback tile and its initial are drawn only while there is no picture.
            return;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette_qcolor(PaletteToken::Raised));
        painter.drawPath(corners);
        painter.setPen(palette_qcolor(PaletteToken::Muted));
        painter.setFont(font_at_px(font(), 10, QFont::DemiBold));
        painter.drawText(rect(), Qt::AlignCenter, initial_);
    }

private:
    QChar initial_;
    QImage picture_;
};

// Missing avatars are fetched on the first About page of a run only; later pages read the cache.
std::atomic<bool> avatars_fetched{false};

using AvatarPictures = std::vector<QImage>;

// Returns one entry per credit in the order of kCredits, with a null image where no file was found
// or it could not be read. The caller matches pictures to widgets by index, so a missing one must
// not be left out. QImage, unlike QPixmap, is meant for use outside the UI thread too.
AvatarPictures read_avatars(bool may_fetch) {
    AvatarPictures pictures;
    const CurlRunner curl = [](const std::vector<std::string>& args) { return run_curl(args); };
    for (const Credit& credit : kCredits) {
        const std::optional<std::string> file =
            credit_avatar(credit, data_cache_path("avatars"), may_fetch, curl);
        pictures.push_back(file ? QImage(QString::fromStdString(*file)) : QImage());
    }
    return pictures;
}

// The child widgets belong to their Qt parents, so the raw pointers kept here are not deleted by
// this class. The section builders set these pointers, which means all of them must have run
// before the first sync.
class AboutPage : public SettingsPage {
public:
    AboutPage(StoryWorkspace& workspace, QWidget* parent)
        : SettingsPage(parent), workspace_(&workspace) {
        setObjectName("settings-page-about");
        auto* about = new QWidget(this);
        about->setObjectName("settings-about");
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(about);
        // The font's size in pixels is the unit for spacing and text. At 16 px the column spacing
        // is 8 and the notice text 12 px.
        const int rem = fontInfo().pixelSize();
        auto* column = new QVBoxLayout(about);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(rem / 2);
        column->addWidget(header(about, rem));
        QLabel* notice = settings_text(
            "Open-source components (full licenses in THIRD_PARTY_NOTICES.md). Icons are GitHub "
            "org/user avatars.",
            rem * 0.75, QFont::Normal, "settings-desc", about);
        notice->setWordWrap(true);
        column->addWidget(notice);
        column->addWidget(credits(about));
        column->addWidget(install_section(about, rem));
        column->addWidget(update_row(about, rem));
        column->addStretch(1);
        // Only the interval is set here; sync starts the timer.
        reread_.setInterval(2000);
        connect(&reread_, &QTimer::timeout, this, &AboutPage::read_install_record);
        // The handler holds a guarded pointer to the workspace and not the page, so it can still
        // run after this page is deleted.
        set_uninstall_start([handle = workspace_] {
            // After the question's update has finished.
            QTimer::singleShot(0, [handle] {
                // The workspace can be destroyed before the queued call runs; the handle is null
                // then.
                if (handle) start_uninstall(*handle, true);
            });
        });
    }

    void sync(const WorkspaceState& state) override {
        // Composed, so a language change cannot turn it as it turns plain texts.
        version_->setText(version_line());
        auto_update_->set_on(state.current_settings.auto_update);
        check_->setEnabled(!state.update_check_running);
        status_->setVisible(!state.update_status.empty());
        status_->setText(qs(state.update_status));
        folder_message_->set_message(settings_field_error(state, kInstallFolderControl));
        // A stopped timer marks the first sync since the page was built or hidden. The record is
        // then read at once and every 2 s from there on, while further syncs start no extra reads.
        if (!reread_.isActive()) {
            reread_.start();
            read_install_record();
        }
    }

protected:
    // Besides ending the reads while the page is out of sight, stopping the timer lets the next
    // sync read the record again at once.
    void hideEvent(QHideEvent* event) override {
        reread_.stop();
        SettingsPage::hideEvent(event);
    }

private:
    // Translated anew at each call, so the header and every later sync show the current language.
    static QString version_line() {
        return qs(tr_named("Version {PRODUCT_VERSION}",
                           {{"PRODUCT_VERSION", displayed_version(kAppVersion)}}));
    }

    QWidget* header(QWidget* parent, int rem) {
        auto* header = new QWidget(parent);
        header->setObjectName("settings-about-header");
        auto* row = new QHBoxLayout(header);
        // Integer division rounds these down: at 16 px the bottom margin is 4 and the gap beside
        // the logo 12, while at 15 px they are 3 and 11.
        row->setContentsMargins(0, 0, 0, rem / 4);
        row->setSpacing(rem * 3 / 4);
        row->addWidget(new PimLogo(header));
        auto* names = new QVBoxLayout;
        names->setSpacing(rem / 8);
        names->addWidget(
            settings_text("Tovimar", rem * 0.875, QFont::DemiBold, "settings-label", header));
        version_ = settings_text(version_line(), rem * 0.75, QFont::Normal, "settings-desc", header);
        names->addWidget(version_);
        row->addLayout(names);
        row->addStretch(1);
        return header;
    }

    // Builds one row per credit and then asks for the pictures. The rows have to exist first,
    // since the answer goes into the avatars_ filled by the loop.
    QWidget* credits(QWidget* parent) {
        SettingsTable table;
        table.headers = {trq("Name"), trq("License"), trq("Repository")};
        // 26 equals the 18 px avatar plus the 8 px gap that a 16 px font gives below, which lines
        // the heading up with the names.
        table.header_insets = {26};
        table.widths = {150, 140, std::nullopt};
        for (size_t i = 0; i < kCredits.size(); ++i) {
            const Credit& credit = kCredits[i];
            auto* name = new QWidget;
            name->setObjectName(QString("settings-about-oss-%1").arg(i));
            auto* name_row = new QHBoxLayout(name);
            name_row->setContentsMargins(0, 0, 0, 0);
            name_row->setSpacing(name->fontInfo().pixelSize() / 2);
            // A credit's name must not be empty, because its first character is taken without a
            // check. The avatars are appended in the order of kCredits, the order read_avatars
            // answers in.
            avatars_.push_back(new Avatar(qsv(credit.name).at(0), name));
            name_row->addWidget(avatars_.back());
            name_row->addWidget(
                settings_text(qsv(credit.name), 12.5, QFont::Normal, "settings-label", name), 1);
            QLabel* licence =
                settings_text(qsv(credit.licence), 12, QFont::Normal, "settings-desc");
            auto* link = new TextLink(QString("settings-about-link-%1").arg(i),
                                      qsv(credit_link_text(credit)), 12, "settings-link");
            link->setToolTip(qsv(credit.repository));
            QObject::connect(link, &TextLink::pressed, link,
                             [handle = workspace_, address = std::string(credit.repository)] {
                                 if (!handle) return;
                                 handle->update([&](WorkspaceState& s) { open_web_address(s, address); });
                             });
            table.rows.push_back({name, licence, link});
        }
        auto* block = new QWidget(parent);
        block->setObjectName("settings-about-oss-table");
        block->setProperty("kitRole", "settings-card");
        auto* holder = new QVBoxLayout(block);
        holder->setContentsMargins(1, 1, 1, 1);
        holder->addWidget(settings_table(std::move(table), block));
        read_then_answer<AvatarPictures>(
            this, "credit-avatars",
            [may_fetch = !avatars_fetched.exchange(true)] { return read_avatars(may_fetch); },
            [this](AvatarPictures pictures) {
                // The double bound keeps the index inside both lists.
                for (size_t i = 0; i < pictures.size() && i < avatars_.size(); ++i) {
                    // A null picture is passed over, so that avatar keeps showing its initial.
                    if (!pictures[i].isNull()) avatars_[i]->set_picture(pictures[i]);
                }
            });
        return block;
    }

    QWidget* install_section(QWidget* parent, int rem) {
        auto* section = new QWidget(parent);
        section->setObjectName("settings-about-install");
        auto* column = new QVBoxLayout(section);
        column->setContentsMargins(0, rem / 4, 0, 0);
        column->setSpacing(rem / 2);
        // Starts empty; the text arrives with the first answer of read_install_record.
        install_line_ = settings_text({}, rem * 0.75, QFont::Normal, "settings-desc", section);
        install_line_->setObjectName("settings-about-install-line");
        install_line_->setMinimumWidth(0);
        // The label's own width is ignored, so a long line cannot force the page to be wider than
        // its window.
        install_line_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(install_line_);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(rem / 2);
        auto* move = new KitButton(trq("Move install directory"), ButtonStyle::plain,
                                   ButtonSize::small, section);
        move->setObjectName("settings-install-move");
        connect(move, &QAbstractButton::clicked, this, &AboutPage::choose_new_install_directory);
        buttons->addWidget(move);
        auto* uninstall =
            new KitButton(trq("Uninstall..."), ButtonStyle::plain, ButtonSize::small, section);
        uninstall->setObjectName("settings-install-uninstall");
        connect(uninstall, &QAbstractButton::clicked, this, [this] {
            // The click only updates the state through ask_uninstall. The uninstall itself is
            // started by the handler registered in the constructor.
            if (workspace_) workspace_->update(ask_uninstall);
        });
        buttons->addWidget(uninstall);
        buttons->addStretch(1);
        column->addLayout(buttons);
        folder_message_ = new FieldMessage(qsv(kInstallFolderControl), section);
        column->addWidget(folder_message_);
        return section;
    }

    QWidget* update_row(QWidget* parent, int rem) {
        auto* row_widget = new QWidget(parent);
        row_widget->setObjectName("settings-about-update");
        auto* row = new QHBoxLayout(row_widget);
        row->setContentsMargins(0, rem / 4, 0, 0);
        row->setSpacing(rem * 3 / 4);
        // The workspace is dereferenced without a check, which holds because this runs only from
        // the constructor, where the reference was just passed in.
        auto_update_ = settings_switch(
            *workspace_, "auto-update",
            [](WorkspaceState& s, bool on) {
                // The new value must be in the settings before they are saved and applied, or the
                // old one would be written.
                s.current_settings.auto_update = on;
                save_settings_and_apply(s);
            },
            row_widget);
        row->addWidget(auto_update_);
        row->addWidget(settings_text(trq("Automatic updates"), rem * 0.75, QFont::Normal,
                                     "settings-desc", row_widget));
        check_ = new KitButton(trq("Check for updates"), ButtonStyle::plain, ButtonSize::small,
                               row_widget);
        check_->setObjectName("settings-about-check-update");
        connect(check_, &QAbstractButton::clicked, this, [this] {
            // The click does not touch the button or status text; sync sets both from
            // update_check_running and update_status.
            if (workspace_) check_for_updates(*workspace_);
        });
        row->addWidget(check_);
        status_ = settings_text({}, rem * 0.75, QFont::Normal, "settings-desc", row_widget);
        status_->setObjectName("settings-about-update-status");
        status_->setWordWrap(true);
        status_->setMinimumWidth(0);
        status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The stretch gives the status the rest of the row. With its own width ignored, a long
        // message wraps there and does not push the button aside.
        row->addWidget(status_, 1);
        return row_widget;
    }

    void read_install_record() {
        read_then_answer<std::optional<InstallManifest>>(
            this, "install-record-read", load_install_manifest,
            [this](std::optional<InstallManifest> record) {
                const QString line = qs(install_line(record));
                // Most timed reads find the same record; returning here spares the window a new
                // layout every 2 s.
                if (line == install_line_->text()) return;
                install_line_->setText(line);
                // Applies the changed text's layout now instead of at a later turn of the event
                // loop. The window may have no layout, hence the check.
                if (QLayout* top = window()->layout()) top->activate();
            });
    }

    // A chosen folder that exists moves the installation there; a cancelled prompt says nothing.
    void choose_new_install_directory() {
        // The dialog is opened without blocking and deletes itself on closing, so no pointer to it
        // is kept. The choice arrives later through fileSelected.
        auto* dialog = new QFileDialog(window(), trq("Choose the new install directory"));
        dialog->setObjectName("install-folder-dialog");
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setWindowModality(Qt::WindowModal);
        connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& folder) {
            // The workspace can go away while the dialog is open. If the page goes first, the
            // connection ends with it.
            if (!workspace_) return;
            const std::string path = folder.toStdString();
            // The disk is asked once, before the update, so that the stored message and the
            // decision to move rest on the same answer.
            const bool exists = is_folder_on_disk(path);
            workspace_->update([&](WorkspaceState& s) {
                if (exists)
                    s.settings_field_errors.erase(std::string(kInstallFolderControl));
                else
                    s.settings_field_errors.insert_or_assign(
                        std::string(kInstallFolderControl),
                        tr_named("folder does not exist: {path}", {{"path", path}}));
            });
            // The move starts after the update has returned and not from inside it, so the cleared
            // error is already in the state.
            if (exists) relocate_install(*workspace_, path);
        });
        dialog->open();
    }

    // Becomes null when the workspace is destroyed; handlers that can run later check it before
    // use.
    QPointer<StoryWorkspace> workspace_;
    KitSwitch* auto_update_ = nullptr;
    KitButton* check_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* install_line_ = nullptr;
    // In the order of kCredits, one for each table row.
    std::vector<Avatar*> avatars_;
    FieldMessage* folder_message_ = nullptr;
    QTimer reread_;
};

}  // namespace

// The parent owns the page; with a null parent the caller has to delete it.
SettingsPage* build_about_page(StoryWorkspace& workspace, QWidget* parent) {
    return new AboutPage(workspace, parent);
}

}  // namespace tovimar
