/*
 * Computes SHA-256 over a byte string or a file's contents. Both functions feed a small owner of
 * an OpenSSL digest context, in one piece or block by block, and then finish it once to get the
 * text.
 */
#include "platform/sha256.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/unique_fd.h"

namespace tovimar {
namespace {

// hex() finalises the context, so neither add() nor a second hex() may follow on the same object.
class Digest {
public:
    Digest() : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
        EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr);
    }
    void add(const void* data, size_t size) { EVP_DigestUpdate(context_.get(), data, size); }
    std::string hex() {
        unsigned char bytes[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(context_.get(), bytes, &length);
        static constexpr char digits[] = "0123456789abcdef";
        std::string out;
        for (unsigned int i = 0; i < length; ++i) {
            // High half first: byte 0xa7 becomes "a7", and the 32 bytes give 64 characters.
            out += digits[bytes[i] >> 4];
            out += digits[bytes[i] & 15];
        }
        return out;
    }

private:
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context_;
};

}  // namespace

std::string sha256_hex(std::string_view bytes) {
    Digest digest;
    digest.add(bytes.data(), bytes.size());
    return digest.hex();
}

Result<std::string> sha256_of_file(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the regular-file check
    // below then rejects it.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return os_error(errno, "open", path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return os_error(errno, "stat", path);
    if (!S_ISREG(st.st_mode)) return Error{"not a regular file (" + path + ")", EINVAL};
    Digest digest;
    std::vector<char> block(1u << 16);
    for (;;) {
        const ssize_t n = ::read(fd.get(), block.data(), block.size());
        // A signal interrupted the read before it delivered data, so repeating it skips nothing.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return os_error(errno, "read", path);
        if (n == 0) break;
        digest.add(block.data(), static_cast<size_t>(n));
    }
    return digest.hex();
}

}  // namespace tovimar
