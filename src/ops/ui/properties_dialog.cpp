/*
 * Reads an item's facts off the UI thread and lays them out as the rows of a dialog built on the
 * UI thread. show_properties_dialog starts the read; its callback posts the facts to the
 * application's event loop, where the dialog is made, filled once through FactsForm and shown.
 * Optional facts that are missing get no row, and the sheet is not refreshed later. The parent may
 * be destroyed while the read runs, so a guarded pointer holds it until the dialog exists.
 */
#include "ops/ui/properties_dialog.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "data/text_format.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "kit/applied_palette.h"
#include "kit/dialog_parts.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "ops/shell_properties.h"

namespace tovimar {
namespace {

// File names on Linux need not be UTF-8, so the bytes are made valid before Qt converts them.
QString shown(const std::string& text) { return QString::fromStdString(to_valid_utf8(text)); }

// name() gives "#rrggbb" without the alpha. The colour is fixed in the style sheet when the label
// is made.
QString ink(PaletteToken token) {
    return QStringLiteral("color: %1; background: transparent;").arg(palette_qcolor(token).name());
}

// Appends rows in the order of the calls. The form is borrowed and must outlive this object.
class FactsForm {
public:
    explicit FactsForm(QFormLayout* form) : form_(form) {}

    // The id becomes the value label's object name, such as "properties-size"; unlike the key it
    // is not translated.
    void add(const char* key, const std::string& id, const std::string& value) {
        auto* label = new QLabel(shown(value));
        label->setObjectName(QString::fromStdString("properties-" + id));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setWordWrap(true);
        label->setStyleSheet(ink(PaletteToken::Text));
        auto* name = new QLabel(QString::fromStdString(tr(key)));
        name->setStyleSheet(ink(PaletteToken::Muted));
        // Both labels were made without a parent; adding the row hands them to the widget that
        // holds the layout, which then deletes them.
        form_->addRow(name, label);
    }

    void add(const char* key, const std::string& id, const std::optional<std::string>& value) {
        if (value) add(key, id, *value);
    }

    void add_time(const char* key, const std::string& id, std::optional<uint64_t> filetime) {
        // A time that formats to nothing leaves no row.
        const std::string text = format_filetime_local(filetime);
        if (!text.empty()) add(key, id, text);
    }

private:
    QFormLayout* form_;
};

}  // namespace

PropertiesDialog::PropertiesDialog(const ItemProperties& facts, QWidget* parent) : QDialog(parent) {
    setObjectName("properties-dialog");
    setModal(false);
    setMinimumWidth(360);
    // Qualified, because inside a QDialog member plain tr would find Qt's own static tr.
    const QString title =
        shown(facts.name) + " - " + QString::fromStdString(tovimar::tr("Properties"));
    setWindowTitle(title);
    setAutoFillBackground(true);
    // The automatic fill paints with the palette's Window role, so the raised colour has to go
    // there.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, palette_qcolor(PaletteToken::Raised));
    setPalette(colours);
    const int rem = static_cast<int>(kit_theme().font_size);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* header = make_dialog_header(title, this);
    header->setObjectName("properties-header");
    add_dialog_close_button(header, "properties-x", [this] { close(); });
    layout->addWidget(header);
    QWidget* body = make_dialog_body(rem, this);
    auto* form_layout = new QFormLayout;
    // The cast is unchecked: the body from make_dialog_body must have a QVBoxLayout.
    static_cast<QVBoxLayout*>(body->layout())->addLayout(form_layout);
    layout->addWidget(body, 1);
    FactsForm form(form_layout);
    form.add("Name", "name", facts.name);
    form.add("Type", "kind", facts.kind);
    form.add("Location", "location", facts.location);
    // An item that does not exist shows only name, type and location here, though facts of its
    // mount may still follow.
    if (facts.exists) {
        const std::string size = format_size(facts.size);
        // A capped size is a lower bound, hence "at least" before it.
        form.add("Size", "size", facts.size_capped ? tovimar::tr("at least") + " " + size : size);
        form.add("Permissions", "mode", facts.mode);
        if (!facts.attributes.empty()) form.add("Attributes", "attributes", facts.attributes);
        form.add("Owner", "owner", facts.owner);
        form.add("Group", "group", facts.group);
        form.add_time("Modified", "modified", facts.modified);
        form.add_time("Accessed", "accessed", facts.accessed);
        form.add_time("Changed", "changed", facts.changed);
        form.add_time("Created", "created", facts.created);
        form.add("Link target", "link-target", facts.link_target);
    }
    if (facts.mount) {
        form.add("File system", "fs-type", facts.mount->fs_type);
        form.add("Device", "device", facts.mount->device);
        form.add("Label", "label", facts.mount->label);
        if (facts.mount->space) {
            form.add("Total", "total", format_size(facts.mount->space->total));
            form.add("Free", "free", format_size(facts.mount->space->free));
        }
    }

    QWidget* footer = make_dialog_footer(rem, this);
    auto* close_button = new KitButton(QString::fromStdString(tovimar::tr("Close")),
                                       ButtonStyle::primary, ButtonSize::small, footer);
    close_button->setObjectName("properties-close");
    connect(close_button, &QAbstractButton::clicked, this, &QDialog::close);
    footer->layout()->addWidget(close_button);
    layout->addWidget(footer);
    close_button->setFocus(Qt::OtherFocusReason);
}

// A read-only sheet: Enter closes it as Esc does, wherever the focus is.
void PropertiesDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void show_properties_dialog(const std::string& path, QWidget* parent) {
    QPointer<QWidget> owner(parent);
    // has_owner tells a dialog that never had a parent from one whose parent was destroyed, as the
    // guarded pointer is null in both cases.
    open_shell_properties(path, [owner, has_owner = parent != nullptr](ItemProperties facts) {
        auto* app = QCoreApplication::instance();
        if (app == nullptr) return;
        // This callback is on the reading thread, and widgets may only be made on the UI thread,
        // so the rest is queued to the application object.
        QMetaObject::invokeMethod(
            app,
            [owner, has_owner, facts = std::move(facts)] {
                if (has_owner && owner.isNull()) return;  // the window went away meanwhile
                auto* dialog = new PropertiesDialog(facts, owner.data());
                // No pointer to the dialog is kept; without this a closed one would linger until
                // its parent goes, or for good without a parent.
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                dialog->show();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace tovimar
