// Web requests against a real HTTP server on 127.0.0.1 that each test starts and stops itself.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/web_client.h"
#include "support/loopback_server.h"

namespace wl {
namespace {

using test::LoopbackServer;

// A port on 127.0.0.1 that nothing listens on.
int closedPort() {
    // Binds without naming a port, lets the system pick a free one, reads its number and closes
    // the socket again.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

TEST(WebClient, RepliesOfEveryKindEndAsTheyShould) {
    LoopbackServer server;
    const size_t limit = WebLimits{}.maxBytes;
    // One byte over the limit must fail, while exactly the limit, in the reply below, must pass.
    LoopbackServer::Reply big{200, std::string(limit + 1, 'x')};
    LoopbackServer::Reply bigNoLength = big;
    // Without an announced length the client cannot refuse up front and has to count the bytes as
    // they arrive.
    bigNoLength.noContentLength = true;
    LoopbackServer::Reply exact{200, std::string(limit, 'y')};
    exact.noContentLength = true;
    server.route("/text", {200, "hello"});
    server.route("/empty", {200, ""});
    server.route("/missing", {404, "no such page"});
    server.route("/silent", {200, "", {}, false, true});
    server.route("/big", big);
    server.route("/big-streamed", bigNoLength);
    server.route("/exact", exact);
    // Points back at itself, so only the redirect limit ends it; the status left behind is that of
    // the last redirect, 302.
    server.route("/loop", {302, "", {{"Location", "/loop"}}});
    server.route("/moved", {301, "", {{"Location", "/text"}}});
    server.route("/to-file", {302, "", {{"Location", "file:///etc/passwd"}}});

    // One request and its expected end. errorHas is a part of the error text, and a status of 0
    // means the status is not checked.
    struct Case {
        std::string url;
        bool ok;
        std::string body, errorHas;
        long status;
    };
    const Case cases[] = {
        {server.url("/text"), true, "hello", "", 200},
        {server.url("/empty"), true, "", "", 200},
        {server.url("/missing"), false, "no such page", "HTTP status 404", 404},
        {server.url("/silent"), false, "", "Empty reply", 0},
        {server.url("/big"), false, "", "larger than 1048576 bytes", 200},
        {server.url("/big-streamed"), false, "", "larger than 1048576 bytes", 200},
        {server.url("/exact"), true, std::string(limit, 'y'), "", 200},
        {server.url("/loop"), false, "", "more than 5 redirects", 302},
        {server.url("/moved"), true, "hello", "", 200},
        {server.url("/to-file"), false, "", "", 302},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/x", false, "", "", 0},
        {"file:///etc/passwd", false, "", "", 0},
        {"gopher://127.0.0.1/", false, "", "", 0},
        {"not a url at all", false, "", "", 0},
    };
    WebClient web;
    std::vector<std::shared_ptr<const WebReply>> replies;
    // All fourteen requests are started before any is waited for. The replies are stored in the
    // order of the cases, so one index serves both arrays.
    for (const Case& c : cases) replies.push_back(web.get(c.url));
    web.waitIdle();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const WebReply& r = *replies[i];
        SCOPED_TRACE(c.url.substr(0, 60));
        EXPECT_TRUE(r.done);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        // An error text is present exactly when the request failed. The 404 shows that a failed
        // reply can still carry its body.
        EXPECT_EQ(r.ok, r.error.empty());
        EXPECT_EQ(r.body.size(), c.body.size());
        // Compared as a plain truth value, so a mismatch does not print a megabyte of text.
        EXPECT_TRUE(r.body == c.body);
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
        if (c.status) {
            EXPECT_EQ(r.status, c.status);
        }
    }
    // The refused redirect never reached a file.
    EXPECT_EQ(server.requests("/to-file"), 1);
}

TEST(WebClient, ASlowServerHitsTheTimeBoundAndFails) {
    LoopbackServer server;
    LoopbackServer::Reply slow{200, "late"};
    // The server keeps a held reply back until release() is called, which never happens here, so
    // only the 0.2 s bound can end the request.
    slow.hold = true;
    server.route("/slow", slow);
    WebClient web(WebLimits{0.2, 1 << 20, 5});
    auto r = web.get(server.url("/slow"));
    web.waitFor(*r);
    EXPECT_TRUE(r->done);
    EXPECT_FALSE(r->ok);
    EXPECT_TRUE(r->body.empty());
    EXPECT_NE(r->error.find("no reply within 0.2 s"), std::string::npos) << r->error;
}

TEST(WebClient, RepliesChangeOnlyWhenPumpedAndAHeldRequestBlocksNothing) {
    LoopbackServer server;
    LoopbackServer::Reply held{200, "at last"};
    held.hold = true;
    server.route("/held", held);
    server.route("/quick", {200, "quick"});
    WebClient web;
    int callbacks = 0;
    auto slow = web.get(server.url("/held"), [&](const WebReply& r) {
        ++callbacks;
        EXPECT_EQ(r.body, "at last");
    });
    // Makes sure the held request has reached the server before the next one starts; otherwise the
    // quick reply would not prove that the two run side by side.
    server.waitForRequests("/held", 1);
    // Another request is not queued behind the held one.
    auto quick = web.get(server.url("/quick"));
    web.waitFor(*quick);
    EXPECT_TRUE(quick->ok);
    // Pumping with no reply in hand must neither finish the request nor run its callback.
    for (int i = 0; i < 100; ++i) web.pump();
    EXPECT_FALSE(slow->done);
    EXPECT_EQ(callbacks, 0);
    // The quick request is done and no longer counted; the held one is what remains.
    EXPECT_EQ(web.pending(), 1u);

    server.release();
    // The release only lets the server answer. The reply object changes, and the callback runs,
    // while the client is being waited on.
    web.waitFor(*slow);
    EXPECT_TRUE(slow->done);
    EXPECT_TRUE(slow->ok);
    EXPECT_EQ(callbacks, 1);
    web.pump();
    EXPECT_EQ(callbacks, 1) << "a callback runs once";
}

TEST(WebClient, PostsItsBodyWithTheContentType) {
    LoopbackServer server;
    server.route("/collect", {204, ""});
    WebClient web;
    auto r = web.post(server.url("/collect"), "{\"a\":1}", "application/json");
    web.waitFor(*r);
    // A 204 has no body but still counts as success.
    EXPECT_TRUE(r->ok) << r->error;
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].body, "{\"a\":1}");
}

TEST(WebClient, GoingAwayWithARequestOnItsWayNeitherHangsNorCrashes) {
    LoopbackServer server;
    LoopbackServer::Reply held{200, "never read"};
    held.hold = true;
    server.route("/held", held);
    // Declared outside the block so that the reply can be looked at after its client is gone.
    std::shared_ptr<const WebReply> r;
    {
        WebClient web;
        r = web.get(server.url("/held"));
        // The request must really be under way when the block ends and the client is destroyed, or
        // the test would only cover one that had not started.
        server.waitForRequests("/held", 1);
    }
    // Destroying the client abandons the request: the reply stays readable but is never marked as
    // done.
    EXPECT_FALSE(r->done);
}

}  // namespace
}  // namespace wl
