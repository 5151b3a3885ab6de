#pragma once
// A local https server for one test: a fresh self-signed certificate for 127.0.0.1 (made with
// openssl), trusted by curl only through CURL_CA_BUNDLE, serving the files of its own folder.
// Nothing here reaches beyond loopback.

#include <memory>
#include <string>

#include "platform/process.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tovimar::testing {

class HttpsFixture {
public:
    // Starts the server and points CURL_CA_BUNDLE at its certificate until dropped.
    HttpsFixture();
    ~HttpsFixture();

    bool started() const { return port_ != 0; }
    // "https://127.0.0.1:<port>/<path>"
    std::string url(const std::string& path) const;
    // An address whose server accepts the connection and never answers.
    std::string silent_url() const;
    // Writes a file the server serves.
    std::string serve(const std::string& name, const std::string& content) const;
    // Trusts another certificate instead of the server's.
    void trust_a_stranger();

private:
    TempDir dir_;
    ScopedEnv env_;
    std::unique_ptr<ProcessLines> server_;
    int port_ = 0;
    int silent_port_ = 0;
};

}  // namespace tovimar::testing
