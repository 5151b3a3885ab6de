#include "ops/ui/properties_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "data/text_format.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "ops/shell_properties.h"

namespace tovimar {
namespace {

QString shown(const std::string& text) { return QString::fromStdString(to_valid_utf8(text)); }

class FactsForm {
public:
    explicit FactsForm(QFormLayout* form) : form_(form) {}

    void add(const char* key, const std::string& id, const std::string& value) {
        auto* label = new QLabel(shown(value));
        label->setObjectName(QString::fromStdString("properties-" + id));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        label->setWordWrap(true);
        form_->addRow(QString::fromStdString(tr(key)), label);
    }

    void add(const char* key, const std::string& id, const std::optional<std::string>& value) {
        if (value) add(key, id, *value);
    }

    void add_time(const char* key, const std::string& id, std::optional<uint64_t> filetime) {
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
    setWindowTitle(shown(facts.name) + " - " + QString::fromStdString(tovimar::tr("Properties")));

    auto* layout = new QVBoxLayout(this);
    auto* form_layout = new QFormLayout;
    layout->addLayout(form_layout);
    FactsForm form(form_layout);
    form.add("Name", "name", facts.name);
    form.add("Type", "kind", facts.kind);
    form.add("Location", "location", facts.location);
    if (facts.exists) {
        const std::string size = format_size(facts.size);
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

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}

void show_properties_dialog(const std::string& path, QWidget* parent) {
    QPointer<QWidget> owner(parent);
    open_shell_properties(path, [owner, has_owner = parent != nullptr](ItemProperties facts) {
        auto* app = QCoreApplication::instance();
        if (app == nullptr) return;
        QMetaObject::invokeMethod(
            app,
            [owner, has_owner, facts = std::move(facts)] {
                if (has_owner && owner.isNull()) return;  // the window went away meanwhile
                auto* dialog = new PropertiesDialog(facts, owner.data());
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                dialog->show();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace tovimar
