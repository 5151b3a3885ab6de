/*
 * Checks that placing a file on the clipboard fills four data formats, for a copy and for a cut,
 * and that an empty list is refused.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/clipboard.h"

namespace tovimar {
namespace {

TEST(ClipboardFiles, WritesEveryFileListForm) {
    struct Case {
        bool cut;
        const char* gnome;
        const char* kde;
    };
    // Copy and cut differ only in the gnome verb and the KDE flag. The space in the path shows
    // that the URI forms encode it as %20 while plain text keeps it.
    for (const Case& c :
         {Case{false, "copy\nfile:///tmp/a%20b", "0"}, Case{true, "cut\nfile:///tmp/a%20b", "1"}}) {
        ASSERT_TRUE(set_clipboard_files({"/tmp/a b"}, c.cut).ok());
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->data("text/uri-list").toStdString(), "file:///tmp/a%20b\r\n");
        EXPECT_EQ(data->data("x-special/gnome-copied-files").toStdString(), c.gnome);
        EXPECT_EQ(data->data("application/x-kde-cutselection").toStdString(), c.kde);
        EXPECT_EQ(data->data("text/plain").toStdString(), "/tmp/a b");
    }
    EXPECT_EQ(set_clipboard_files({}, false).error().message, "no path");
}

}  // namespace
}  // namespace tovimar
