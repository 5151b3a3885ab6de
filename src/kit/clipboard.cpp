#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/file_uri.h"

namespace tovimar {

Status set_clipboard_files(const std::vector<std::string>& paths, bool cut) {
    if (paths.empty()) return Error{"no path"};
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return Error{"no clipboard"};
    std::string uris;
    std::string gnome = cut ? "cut" : "copy";
    std::string plain;
    for (const std::string& path : paths) {
        const std::string uri = encoded_file_uri(path);
        uris += uri + "\r\n";
        gnome += "\n" + uri;
        if (!plain.empty()) plain += '\n';
        plain += path;
    }
    auto* data = new QMimeData;
    data->setData("text/uri-list", QByteArray::fromStdString(uris));
    data->setData("x-special/gnome-copied-files", QByteArray::fromStdString(gnome));
    data->setData("application/x-kde-cutselection", cut ? "1" : "0");
    data->setData("text/plain", QByteArray::fromStdString(plain));
    clipboard->setMimeData(data);
    return {};
}

}  // namespace tovimar
