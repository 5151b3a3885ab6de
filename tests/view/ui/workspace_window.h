#pragma once
// A real workspace in a shown 1440 × 900 window, found by objectName, in a temporary Data folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "ops/op_queue.h"

#include "support/temp_data_dir.h"
#include "workspace/undo_redo.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar::testing {

class WorkspaceWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(1440, 900);
        workspace = build_story_workspace(WorkspaceStart{}, window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(workspace->view());
        window->show();
        QApplication::setActiveWindow(window.get());
        settle();
    }
    // What a test queued on the process-wide operation worker (an undo, say) reports into
    // process-wide queues: it is let finish and its reports dropped here, or the next test's
    // workspace would take them as its own.
    void TearDown() override {
        auto finished = std::make_shared<std::promise<void>>();
        if (queue_file_job([finished] { finished->set_value(); }).ok()) {
            finished->get_future().wait_for(std::chrono::seconds(30));
        }
        take_undo_outcomes();
        take_op_events();
    }
    void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    // Work finished on a worker reaches the window through events: pump them until done holds.
    bool settle_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    template <typename T = QWidget>
    T* find(const QString& name) const {
        return window->findChild<T*>(name);
    }
    void click(QWidget* widget, QPoint at = {}) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
        settle();
    }

    TempDataDir data;
    std::unique_ptr<QWidget> window;
    StoryWorkspace* workspace = nullptr;
};

}  // namespace tovimar::testing
