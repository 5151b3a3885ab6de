/*
 * Checks that a burst of session changes ends in one write that holds the last state. Each change
 * takes a new generation and starts a wait carrying it, and a wait that ends with an outdated
 * generation writes nothing.
 */
#include "workspace/ui/session_save_timer.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QTest>

#include "support/temp_data_dir.h"
#include "workspace/center_panes.h"
#include "workspace/center_session.h"

namespace tovimar {
namespace {

TEST(SessionSaveTimer, ABurstOfChangesGivesOneWriteAfterTheLast) {
    testing::TempDataDir data;
    auto model = std::make_shared<PaneSelection>();
    CenterShell shell(model, make_center_pane_factory(model, {}), "/");
    WorkspaceSessionSaves saves;
    QObject context;
    int writes = 0;
    auto persist = [&](uint64_t generation) {
        if (generation != saves.generation) return;
        ASSERT_TRUE(persist_session_save(saves, generation, shell, "dark"));
        ++writes;
    };
    for (int i = 0; i < 5; ++i) {
        shell.rename_workspace_tab(0, "name " + std::to_string(i));
        start_session_save_wait(&context, schedule_session_save(saves), persist);
        QTest::qWait(20);
    }
    QTRY_COMPARE_WITH_TIMEOUT(writes, 1, 10000);
    // Twice the waiting time lets a leftover timer fire, so that the second count would catch a
    // late extra write.
    QTest::qWait(2 * static_cast<int>(kSessionSaveWait.count()));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(load_session()->tabs.at(0).title, "name 4");
}

}  // namespace
}  // namespace tovimar
