#include <gtest/gtest.h>

#include "data/sip_hash.h"
#include "platform/process.h"
#include "remote/remote_preview_cache.h"
#include "support/temp_data_dir.h"

namespace tovimar {
namespace {

std::string hex_of(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// The hashes of `messages` by the independent script in the test tree.
std::vector<std::string> reference_hashes(const std::vector<std::string>& messages) {
    ProcessSpec spec;
    spec.argv = {"python3", std::string(TOVIMAR_TESTS_SOURCE_DIR) + "/remote/siphash13.py"};
    for (const std::string& m : messages) spec.argv.push_back(hex_of(m));
    Result<ProcessOutput> ran = run_process(spec);
    std::vector<std::string> out;
    if (!ran || ran->exit_code != 0) return out;
    for (size_t start = 0, end; (end = ran->out.find('\n', start)) != std::string::npos;
         start = end + 1) {
        out.push_back(ran->out.substr(start, end - start));
    }
    return out;
}

std::string hex64(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

TEST(SipHash13, MatchesAnIndependentImplementation) {
    std::vector<std::string> messages;
    std::string growing;
    for (int i = 0; i < 20; ++i) {
        messages.push_back(growing);
        growing += static_cast<char>(i * 37 + 250);
    }
    messages.push_back(std::string(1000, '\xff'));
    const std::vector<std::string> expected = reference_hashes(messages);
    ASSERT_EQ(expected.size(), messages.size());
    for (size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(hex64(sip_hash_13(messages[i])), expected[i]) << i;
    }
}

TEST(RemotePreviewKey, HashesTheFileVersionAsLaidOut) {
    testing::TempDataDir data;
    const RemoteTarget target{"host.example", "bob", "pw", "", ".", 2222};
    std::string message = "bob@host.example\xff";
    message += "\xae\x08";  // 2222, little-endian
    message += "/srv/a b.txt\xff";
    message += std::string("\x39\x05\0\0\0\0\0\0", 8);  // 1337
    message += "Dec 16 14:22\xff";
    const std::vector<std::string> expected = reference_hashes({message});
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_EQ(remote_preview_cache_key(target, "/srv/a b.txt", 1337, "Dec 16 14:22"), expected[0]);
    EXPECT_EQ(remote_preview_cache_key_path(target, "/srv/a b.txt", 1337, "Dec 16 14:22"),
              data / ("cache/remote-preview/" + expected[0]));
    EXPECT_NE(remote_preview_cache_key(target, "/srv/a b.txt", 1337, "Dec 16 14:23"), expected[0]);
    const RemotePreviewFile file = remote_preview_cache_file(target, "/", 1, "m");
    EXPECT_TRUE(file.path.ends_with("/preview.bin"));
    EXPECT_FALSE(file.exists);
}

}  // namespace
}  // namespace tovimar
