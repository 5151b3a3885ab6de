/*
 * Builds PropertiesDialog from the facts that read_item_properties gathers about real files and
 * reads the shown text back through the labels' object names. The labels are found by
 * "properties-" plus an id, so renaming one in the dialog breaks these tests. Other cases send
 * keys to close the dialog and wait for one opened by show_properties_dialog. They need a running
 * QApplication.
 */
#include "ops/ui/properties_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <thread>

#include "data/text_format.h"
#include "platform/owners.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

QString value_of(const QWidget& dialog, const char* id) {
    // A label that does not exist comes back as a text naming its id, so a failed comparison says
    // which one is absent instead of crashing.
    const auto* label = dialog.findChild<QLabel*>(QString("properties-") + id);
    return label ? label->text() : QString("<missing %1>").arg(id);
}

TEST(PropertiesDialogView, ShowsNameSizeAndOwnerOfAFile) {
    TempDir dir;
    const std::string file = dir.write("report 1.txt", std::string(2048, 'x'));
    ::chmod(file.c_str(), 0644);
    PropertiesDialog dialog(read_item_properties(file));
    dialog.show();
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(value_of(dialog, "name"), "report 1.txt");
    EXPECT_EQ(value_of(dialog, "size").toStdString(), format_size(2048));
    // The test process has just created the file, so its own user is the owner.
    EXPECT_EQ(value_of(dialog, "owner").toStdString(), user_name(::getuid()).value());
    EXPECT_EQ(value_of(dialog, "location").toStdString(), dir.path());
    // The chmod above makes the mode independent of the umask.
    EXPECT_EQ(value_of(dialog, "mode"), "-rw-r--r--");
    EXPECT_EQ(dialog.findChild<QLabel*>("properties-attributes"), nullptr);  // none set
    // The drive labels belong to items such as "/", tested further down; here the label must not
    // exist at all.
    EXPECT_EQ(dialog.findChild<QLabel*>("properties-fs-type"), nullptr);

    const QString shot = QString::fromStdString(dir / "properties.png");
    // grab renders the widget, so this also exercises its layout and painting.
    ASSERT_TRUE(dialog.grab().save(shot));
    EXPECT_GT(std::filesystem::file_size(shot.toStdString()), 0u);
}

TEST(PropertiesDialogView, ShowsTheAttributeLetters) {
    TempDir dir;
    const std::string file = dir.write(".locked", "x");
    ::chmod(file.c_str(), 0444);
    PropertiesDialog dialog(read_item_properties(file));
    // R comes from the 0444 mode without write bits, H from the leading dot in the name.
    EXPECT_EQ(value_of(dialog, "attributes"), "RH");
}

TEST(PropertiesDialogView, RootShowsItsDrive) {
    ItemProperties facts = read_item_properties("/", 10);
    PropertiesDialog dialog(facts);
    EXPECT_EQ(value_of(dialog, "name"), "/");
    EXPECT_FALSE(value_of(dialog, "fs-type").isEmpty());
    // The expected total comes from the same facts the dialog was given, so both sides use one
    // reading of the drive.
    EXPECT_EQ(value_of(dialog, "total").toStdString(), format_size(facts.mount->space->total));
}

// A titled sheet that the keyboard closes: Enter as well as Esc, from its focused Close button.
TEST(PropertiesDialogView, HasATitleAndEnterOrEscCloses) {
    TempDir dir;
    const std::string file = dir.write("b.txt", "b");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Each key needs a fresh dialog, as the one before has been closed.
        PropertiesDialog dialog(read_item_properties(file));
        dialog.show();
        // Qt reports a focus widget only for an active window, and the key press below goes to
        // that widget.
        QApplication::setActiveWindow(&dialog);
        QWidget* header = dialog.findChild<QWidget*>("properties-header");
        ASSERT_NE(header, nullptr);
        bool titled = false;
        for (const QLabel* label : header->findChildren<QLabel*>()) {
            titled = titled || label->text() == "b.txt - Properties";
        }
        EXPECT_TRUE(titled);
        ASSERT_NE(dialog.findChild<QWidget*>("properties-close"), nullptr);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                    : static_cast<QWidget*>(&dialog),
                        key);
        EXPECT_FALSE(dialog.isVisible()) << key;
    }
}

TEST(PropertiesDialogView, OpensFromAWorkerOnTheUiThread) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "abc");
    show_properties_dialog(file);
    PropertiesDialog* shown = nullptr;
    // The call returns no dialog, so the test looks for one for at least 30 seconds (3000 rounds
    // of 10 ms). processEvents is needed in each round, since the window can only be made and
    // shown by this thread's event loop.
    for (int i = 0; i < 3000 && shown == nullptr; ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (auto* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<PropertiesDialog*>(widget);
                dialog && dialog->isVisible()) {
                shown = dialog;
            }
        }
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(value_of(*shown, "name"), "a.txt");
    // Closed so that it does not stay visible among the top-level widgets for later tests.
    shown->close();
}

}  // namespace
}  // namespace tovimar
