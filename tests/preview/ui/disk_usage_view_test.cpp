/*
 * Runs the disk usage panel in a real workspace window and checks what its labels show after
 * clicks and state changes. DiskFixture writes a small folder, makes it the scan root and opens
 * the panel. State is changed through workspace->update and the redraw follows in the event loop,
 * so events are processed before labels are read. Rows that arrive later are awaited for up to
 * five seconds.
 */
#include "preview/ui/disk_usage_view.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "commands/preview_commands.h"
#include "data/text_format.h"
#include "kit/icon_button.h"
#include "preview/disk_usage.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// Members are destroyed in reverse order, so the window goes before the folders that its panel
// reads. The data folder comes first so that it is in place when the workspace is built.
struct DiskFixture {
    testing::TempDataDir data;
    testing::TempDir tree;
    QWidget window;
    StoryWorkspace* workspace = nullptr;

    DiskFixture() {
        // a.txt takes more disk blocks than b.txt, so the order of the two is decided.
        tree.write("docs/a.txt", std::string(10000, 'a'));
        tree.write("docs/b.txt", std::string(10, 'b'));
        tree.write("top.bin", "xyz");
        window.resize(1400, 900);
        workspace = build_story_workspace(WorkspaceStart{}, &window);
        (new QVBoxLayout(&window))->addWidget(workspace->view());
        window.show();
        // The root is set in the same update that opens the panel, before the show call, so the
        // panel starts on the temporary folder.
        workspace->update([&](WorkspaceState& s) {
            disk_usage_state(s.preview_panel).scan_root = tree.path();
            show_disk_usage_panel(s);
        });
        QCoreApplication::processEvents();
    }
    template <typename T>
    T* find(const QString& id) const {
        return window.findChild<T*>(id);
    }
    QString text_of(const QString& row, const char* part) const {
        auto* widget = find<QWidget>(row);
        auto* label = widget ? widget->findChild<QLabel*>(part) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    // The size column's number and unit, apart by a space.
    QString size_of(const QString& row) const {
        auto* widget = find<QWidget>(row);
        auto* column = widget ? widget->findChild<QWidget*>("disk-scan-size") : nullptr;
        if (column == nullptr) return QStringLiteral("<none>");
        QStringList parts;
        for (const char* part : {"size-number", "size-unit"}) {
            if (auto* label = column->findChild<QLabel*>(part)) parts << label->text();
        }
        return parts.join(' ');
    }
    bool row_shown(const QString& row, const QString& name) const {
        return text_of(row, "disk-scan-name") == name;
    }
    // A hidden label reads as empty, so tests see only what a user would see.
    QString progress() const {
        auto* label = find<QLabel>("disk-scan-progress");
        return label && label->isVisible() ? label->text() : QString();
    }
    void set(const std::function<void(DiskUsageState&)>& change) {
        workspace->update([&](WorkspaceState& s) { change(disk_usage_state(s.preview_panel)); });
        QCoreApplication::processEvents();
    }
};

// A click, and the redraw it asks for.
void press(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
    QCoreApplication::processEvents();
}

TEST(DiskUsageView, FirstDrawListsTheRootWithoutSizes) {
    DiskFixture f;
    EXPECT_EQ(f.workspace->state().notes.status_message(), "Disk usage: right panel");
    EXPECT_EQ(f.find<QLabel>("pv-title")->text(), "Disk usage");
    ASSERT_NE(f.find<QWidget>("right-disk-body"), nullptr);
    EXPECT_TRUE(f.find<QWidget>("right-disk-body")->isVisible());
    // The listing arrives after the first draw, hence the wait. The folder docs stands before the
    // file top.bin.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.row_shown("disk-scan-row-1", "docs"); }, 5000));
    EXPECT_TRUE(f.row_shown("disk-scan-row-2", "top.bin"));
    EXPECT_EQ(f.size_of("disk-scan-row-1"), "");
    EXPECT_EQ(f.text_of("disk-scan-row-1", "disk-scan-share"), "");
    EXPECT_EQ(f.progress(), "");
}

TEST(DiskUsageView, TwoPressesStartThenCancel) {
    DiskFixture f;
    f.set([](DiskUsageState& s) { s.scan_root = "/"; });  // a drive whose walk outlasts the test
    // The pointer is fetched once and used after both presses, so the view has to keep this button
    // and change only its tooltip.
    auto* start = f.find<IconButton>("disk-scan-start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->toolTip(), "scan sizes");
    press(start);
    EXPECT_EQ(f.progress(), "Scanning...");
    EXPECT_EQ(start->toolTip(), "cancel");
    press(start);
    EXPECT_EQ(f.progress(), "cancelled");
    EXPECT_EQ(start->toolTip(), "scan sizes");
}

TEST(DiskUsageView, DoneLineShowsTheScanTime) {
    DiskFixture f;
    // 2,345 ms is shown in seconds with one decimal, 2.3 s, while 80 ms stays in milliseconds.
    for (const auto& [ms, text] :
         {std::pair<uint64_t, QString>{2345, "done · 2.3 s"}, {80, "done · 80 ms"}}) {
        // The fields are filled by hand in place of running a scan. The init capture copies ms
        // because a structured binding cannot be captured by name before C++20.
        f.set([ms = ms](DiskUsageState& s) {
            s.scan_loaded = true;
            s.scan_status.clear();
            s.scan_elapsed_ms = ms;
        });
        EXPECT_EQ(f.progress(), text);
    }
}

TEST(DiskUsageView, RowClickExpandsOnceAndASecondCollapses) {
    DiskFixture f;
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.row_shown("disk-scan-row-1", "docs"); }, 5000));
    press(f.find<QWidget>("disk-scan-row-1"));
    const std::string docs = f.tree.path() + "/docs";
    // The expanded folder is recorded under its full path at the click itself, before its children
    // have to be there.
    EXPECT_EQ(find_disk_usage_state(f.workspace->state().preview_panel)->scan_view.count(docs), 1u);
    // Row names count positions on screen: the two children take rows 2 and 3 and push top.bin
    // from 2 to 4. Inside docs the larger a.txt comes first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.row_shown("disk-scan-row-2", "a.txt"); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.row_shown("disk-scan-row-3", "b.txt"); }, 5000));
    EXPECT_TRUE(f.row_shown("disk-scan-row-4", "top.bin"));
    // The row is looked up again, since the redraws in between may have replaced its widget.
    press(f.find<QWidget>("disk-scan-row-1"));
    EXPECT_TRUE(f.row_shown("disk-scan-row-2", "top.bin"));
    // Collapsing takes effect without a wait and must leave no job running.
    EXPECT_FALSE(disk_usage_jobs_running(f.workspace->state().preview_panel));
}

TEST(DiskUsageView, SizeColumnShowsNumberAndUnitOnceSized) {
    DiskFixture f;
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.row_shown("disk-scan-row-1", "docs"); }, 5000));
    press(f.find<QWidget>("disk-scan-row-1"));
    // The sizes below come from the expansion's job, so it has to finish before they are compared.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !disk_usage_jobs_running(f.workspace->state().preview_panel); }, 5000));
    // The start button is never pressed here, so the flag of a finished scan is set by hand.
    f.set([](DiskUsageState& s) { s.scan_loaded = true; });
    // Sizes are what the files take on the disk.
    const auto allocated = [&](const char* name) {
        struct stat st {};
        EXPECT_EQ(::stat((f.tree.path() + "/" + name).c_str(), &st), 0) << name;
        // On Linux st_blocks counts units of 512 bytes, whatever block size the file system uses.
        return static_cast<uint64_t>(st.st_blocks) * 512;
    };
    const uint64_t a = allocated("docs/a.txt");
    // The folder counts as the sum of its two files; blocks taken by the directory itself are not
    // included.
    const uint64_t docs = a + allocated("docs/b.txt");
    EXPECT_EQ(f.size_of("disk-scan-row-1"), QString::fromStdString(format_size(docs)));
    EXPECT_EQ(f.size_of("disk-scan-row-2"), QString::fromStdString(format_size(a)));
    // The share is taken of the parent folder and rounded to a whole percent. With blocks of 4,096
    // bytes, a.txt takes 12,288 and b.txt 4,096, so a.txt has 12,288 of 16,384, or 75%.
    EXPECT_EQ(f.text_of("disk-scan-row-2", "disk-scan-share"),
              QString("%1%").arg(std::llround(100.0 * static_cast<double>(a) / docs)));
}

}  // namespace
}  // namespace tovimar
