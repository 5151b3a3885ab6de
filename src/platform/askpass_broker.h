#pragma once
// Passwords for ssh, scp and sftp children without putting them in a file, a command line or an
// environment. The child's askpass program is our own executable in a helper mode: it asks a
// broker in this process over a private Unix socket (0600, in the 0700 runtime folder, peer uid
// must be ours), presenting a one-time token from its environment, and prints the answer.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/result.h"

namespace tovimar {

inline constexpr const char* askpass_socket_variable = "TOVIMAR_ASKPASS_SOCKET";
inline constexpr const char* askpass_token_variable = "TOVIMAR_ASKPASS_TOKEN";

// One password offered to one child under a token that the first answer spends. Dropping the
// grant withdraws the password.
class AskpassGrant {
public:
    AskpassGrant(std::string socket_path, std::string token);
    ~AskpassGrant();
    AskpassGrant(const AskpassGrant&) = delete;
    AskpassGrant& operator=(const AskpassGrant&) = delete;

    // The variables that lead the child's askpass program to the broker: socket and token.
    std::vector<std::pair<std::string, std::string>> child_environment() const;

private:
    std::string socket_path_;
    std::string token_;
};

// Offers `password` with every CR and LF removed. The broker starts on first use.
Result<std::unique_ptr<AskpassGrant>> grant_askpass(std::string_view password);

// The askpass helper mode: when our environment names a broker and a token, asks for the
// password, prints it followed by CR LF and gives 0; a spent token or an unreachable broker
// prints nothing and gives 1. Without those variables: none (not helper mode).
std::optional<int> run_askpass_helper_if_asked();

}  // namespace tovimar
