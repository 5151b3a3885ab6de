/*
 * Serves the clipboard through Qt's QClipboard and QMimeData. File lists are written in every
 * format that clipboard_file_formats returns, and reading hands back the raw bytes of three known
 * formats without interpreting them. The four operations are bundled as a ClipboardPort, so
 * callers can take them as values.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "kit/qt_text.h"

namespace tovimar {

namespace {

std::optional<std::string> format_of(const QMimeData& data, const char* mime) {
    // A format that is absent gives nullopt, which stays distinct from one that is present but
    // empty.
    if (!data.hasFormat(mime)) return std::nullopt;
    return data.data(mime).toStdString();
}

}  // namespace

Status set_clipboard_files(const std::vector<std::string>& paths, bool cut) {
    // Built before the clipboard is touched, so a failure here leaves its present content alone.
    Result<std::map<std::string, std::string>> formats = clipboard_file_formats(paths, cut);
    if (!formats) return formats.error();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return Error{"OpenClipboard failed"};
    auto* data = new QMimeData;
    for (const auto& [mime, bytes] : *formats) {
        data->setData(QString::fromStdString(mime), QByteArray::fromStdString(bytes));
    }
    // The clipboard takes ownership of `data`. It is allocated only after the early returns, so
    // none of them has to free it.
    clipboard->setMimeData(data);
    return {};
}

Status set_clipboard_text(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return Error{"OpenClipboard failed"};
    clipboard->setText(qsv(text));
    return {};
}

std::optional<ClipboardPayload> read_clipboard_payload() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return std::nullopt;
    const QMimeData* data = clipboard->mimeData();
    if (data == nullptr) return std::nullopt;
    // Each format is looked up on its own, so any of them may be missing; their order here must
    // match the payload's fields.
    return ClipboardPayload{format_of(*data, "x-special/gnome-copied-files"),
                            format_of(*data, "text/uri-list"),
                            format_of(*data, "application/x-kde-cutselection")};
}

void clear_clipboard() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

ClipboardPort system_clipboard_port() {
    return {set_clipboard_files, set_clipboard_text, read_clipboard_payload, clear_clipboard};
}

}  // namespace tovimar
