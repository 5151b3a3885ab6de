/*
 * Checks that a thread's name is cut for the kernel but kept whole in the registry while the
 * thread runs.
 */
#include "platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

TEST(NamedThreads, KernelKeepsFifteenBytesRegistryKeepsAll) {
    std::promise<pid_t> started;
    std::promise<void> finish;
    std::thread worker = spawn_named_thread("tovimar-dir-watch", [&] {
        started.set_value(current_thread_id());
        // Keeps the worker alive until both names are read, since its /proc entry goes when it
        // ends.
        finish.get_future().wait();
    });
    const pid_t tid = started.get_future().get();
    const std::string comm = testing::read_text("/proc/self/task/" + std::to_string(tid) + "/comm");
    // The name has 17 characters and the kernel keeps 15; the newline comes from the comm file.
    EXPECT_EQ(comm, "tovimar-dir-wat\n");
    EXPECT_EQ(registered_thread_name(tid), "tovimar-dir-watch");
    finish.set_value();
    worker.join();
    EXPECT_EQ(registered_thread_name(tid), std::nullopt);
}

TEST(NamedThreads, CutNeverSplitsAUtf8Character) {
    EXPECT_EQ(kernel_thread_name("usn-watch-0"), "usn-watch-0");
    // 14 ASCII bytes and a two-byte character: the character does not fit whole.
    EXPECT_EQ(kernel_thread_name("abcdefghijklmn\xC3\xA9xyz"), "abcdefghijklmn");
}

}  // namespace
}  // namespace tovimar
