#include "remote/remote_failure.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(RemoteFailure, KindAndReasonFromTheClientsWords) {
    using K = RemoteFailureKind;
    struct Case {
        const char* error;
        K kind;
        const char* reason;  // nullptr: none
    };
    const Case cases[] = {
        {"ssh failed (exit code: 255): ssh: connect to host 127.0.0.1 port 2222: Connection refused",
         K::connection, "connect to host 127.0.0.1 port 2222: Connection refused"},
        {"remote directory listing timed out", K::connection, "remote directory listing timed out"},
        {"ssh failed (exit code: 255): ssh: Could not resolve hostname nohost: Name or service not "
         "known",
         K::connection, "Could not resolve hostname nohost: Name or service not known"},
        {"download failed: Connection closed by 127.0.0.1 port 22\r\n/usr/bin/scp: Connection "
         "closed",
         K::connection, "Connection closed by 127.0.0.1 port 22"},
        {"ssh failed (exit code: 255): Warning: something\nClient_loop: send disconnect: Broken "
         "pipe",
         K::connection, "Client_loop: send disconnect: Broken pipe"},
        {"ssh failed (exit code: 255): kex went odd", K::connection, "kex went odd"},
        {"ssh failed (exit code: 255): u@h: Permission denied (publickey,password).",
         K::authentication, nullptr},
        {"upload failed: Load key \"/k\": invalid format", K::authentication, nullptr},
        {"ssh failed (exit code: 1): ls: cannot access '/x': No such file or directory", K::other,
         nullptr},
        {"ssh failed (exit code: 1): mv: cannot move: Permission denied", K::other, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(remote_failure_kind(c.error), c.kind);
        const std::optional<std::string> reason = remote_disconnect_reason(c.error);
        if (c.reason) {
            EXPECT_EQ(reason, c.reason);
        } else {
            EXPECT_FALSE(reason.has_value());
        }
    }
}

}  // namespace
}  // namespace tovimar
