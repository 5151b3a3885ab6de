/*
 * Makes a certificate, points curl at it, then starts a Python server that prints its two port
 * numbers. Each step needs the one before, and the constructor returns at the first failure with
 * port_ still 0, which is how started() tells.
 */
#include "support/https_fixture.h"

#include <filesystem>

namespace tovimar::testing {
namespace {

// The address is given as a subjectAltName because clients check an IP address against that field.
// -nodes leaves the key unencrypted, so the server can load it without a passphrase.
bool make_certificate(const std::string& cert, const std::string& key) {
    ProcessSpec spec;
    spec.argv = {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                 "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1",
                 "-addext", "subjectAltName=IP:127.0.0.1"};
    RunOptions options;
    options.discard_output = true;
    Result<ProcessOutput> ran = run_process(spec, options);
    return ran && ran->exit_code == 0;
}

}  // namespace

HttpsFixture::HttpsFixture() {
    std::filesystem::create_directories(dir_ / "files");
    const std::string cert = dir_ / "cert.pem";
    const std::string key = dir_ / "key.pem";
    if (!make_certificate(cert, key)) return;
    env_.set("CURL_CA_BUNDLE", cert);
    ProcessSpec spec;
    spec.argv = {"python3", std::string(TOVIMAR_TESTS_SOURCE_DIR) + "/support/https_server.py",
                 dir_ / "files", cert, key};
    Result<std::unique_ptr<ProcessLines>> server = ProcessLines::start(spec);
    if (!server) return;
    server_ = std::move(server).value();
    // The order is fixed by the server's output: the serving port first, the silent one second.
    // Neither is stored unless both lines came.
    const std::optional<std::string> port = server_->next_line();
    const std::optional<std::string> silent = server_->next_line();
    if (!port || !silent) return;
    port_ = std::stoi(*port);
    silent_port_ = std::stoi(*silent);
}

HttpsFixture::~HttpsFixture() {
    if (server_) server_->finish();
}

std::string HttpsFixture::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

std::string HttpsFixture::silent_url() const {
    return "https://127.0.0.1:" + std::to_string(silent_port_) + "/release.json";
}

std::string HttpsFixture::serve(const std::string& name, const std::string& content) const {
    return dir_.write("files/" + name, content);
}

void HttpsFixture::trust_a_stranger() {
    const std::string cert = dir_ / "stranger.pem";
    // The running server keeps the certificate it started with. Only the client's side changes, so
    // curl no longer finds the server's certificate among those it trusts.
    if (make_certificate(cert, dir_ / "stranger-key.pem")) env_.set("CURL_CA_BUNDLE", cert);
}

}  // namespace tovimar::testing
