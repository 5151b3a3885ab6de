/*
 * Pins down when a job handed to `run_after_first_frame` runs: after the window's first paint, or
 * earlier if a key arrives first, and not at all once the window is gone. The jobs are lambdas
 * that count runs in locals captured by reference, so those locals must outlive the event
 * processing.
 */
#include "kit/after_first_frame.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <memory>

namespace tovimar {
namespace {

TEST(AfterFirstFrame, RunsOnceAfterTheWindowPaintedAndNotBefore) {
    QWidget window;
    window.resize(300, 200);
    int runs = 0;
    bool painted_before_run = false;
    struct PaintWatch : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) painted = true;
            // Returning false passes the event on, so the window still paints.
            return false;
        }
    } watch;
    window.installEventFilter(&watch);
    run_after_first_frame(&window, [&] {
        ++runs;
        painted_before_run = watch.painted;
    });
    // Pending events are handled while the window is hidden, and none of them may start the job.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);  // not shown: no frame yet
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }));
    EXPECT_TRUE(painted_before_run);
    // A further paint must not start the job again; the wait gives a second run time to show.
    window.update();
    QTest::qWait(50);
    EXPECT_EQ(runs, 1);
}

TEST(AfterFirstFrame, AKeyBeforeTheFirstFrameRunsItFirst) {
    QWidget window;
    auto* input = new QLineEdit(&window);
    int runs = 0;
    QString text_when_run = "unset";
    run_after_first_frame(&window, [&] {
        ++runs;
        text_when_run = input->text();
    });
    QTest::keyClick(input, Qt::Key_A);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(text_when_run, "");  // the job ran before the key reached anyone
    EXPECT_EQ(input->text(), "a");
    QTest::keyClick(input, Qt::Key_B);
    EXPECT_EQ(runs, 1);
}

TEST(AfterFirstFrame, AWindowClosedFirstDropsTheJob) {
    int runs = 0;
    {
        // The window dies at the end of this block with its job still pending.
        QWidget window;
        run_after_first_frame(&window, [&] { ++runs; });
    }
    QLineEdit other;
    QTest::keyClick(&other, Qt::Key_A);
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace tovimar
