// https replies are checked: a server on 127.0.0.1 with a certificate nobody vouches for is refused.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "platform/web_client.h"

namespace wl {
namespace {

// Serves one TLS connection with a fresh self-signed certificate for 127.0.0.1.
class SelfSignedServer {
  public:
    // Builds the certificate, the TLS context and the listening socket before the thread starts,
    // because the thread uses the context and the socket at once.
    SelfSignedServer() {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        // The field counts from zero, so 2 means X.509 version 3.
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        // Valid from an hour ago to an hour ahead, so that the dates give no ground for refusal
        // and only the missing issuer does.
        X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name and the key signs its own certificate. Signing
        // comes last because the signature covers all the fields set above.
        X509_set_issuer_name(cert_, name);
        X509_sign(cert_, key_, EVP_sha256());
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, cert_);
        SSL_CTX_use_PrivateKey(ctx_, key_);

        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 1);
        // The port was left at 0 for the system to choose, so the number has to be read back.
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            SSL* ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, c);
            // A client that rejects the certificate breaks off the handshake, and then no reply is
            // written. If it went through, the body "secret" would turn up in the test.
            if (SSL_accept(ssl) == 1) {
                const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecret";
                SSL_write(ssl, reply, int(sizeof reply - 1));
                SSL_shutdown(ssl);
            }
            SSL_free(ssl);
            ::close(c);
        });
    }
    // Shutting the socket down wakes an accept still waiting, so join returns even if no client
    // ever came. The context is freed only after the join, since the thread uses it.
    ~SelfSignedServer() {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
        SSL_CTX_free(ctx_);
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    SSL_CTX* ctx_ = nullptr;
    int fd_ = -1, port_ = 0;
    std::thread thread_;
};

TEST(WebClientHttps, RefusesACertificateNobodyVouchesFor) {
    SelfSignedServer server;
    WebClient web;
    auto r = web.get(server.url());
    web.waitFor(*r);
    EXPECT_FALSE(r->ok);
    EXPECT_TRUE(r->body.empty());
    // The error must name the certificate; a plain connection failure would also leave ok false
    // and the body empty.
    EXPECT_NE(r->error.find("certificate"), std::string::npos) << r->error;
}

}  // namespace
}  // namespace wl
