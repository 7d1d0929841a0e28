/*
 * Serves canned HTTP replies to tests and records what was asked. The listening thread passes
 * accepted connections to serving threads, which read the request, record it, look up its route,
 * wait if the reply is held, then answer and close. One mutex guards the routes, the record, the
 * open sockets, the thread list and both flags, and one condition wakes those waiting for a
 * request, a release or the end. A route has to be set before its request arrives, or the answer
 * is 404. Stopping is final.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 that a test starts and stops itself: fixed replies by path,
// replies held back until the test releases them, connections closed without a word, bodies sent
// without a length. One thread listens; each connection gets its own thread. Nothing here reads a
// clock: held replies wait on a condition, and stopping wakes everything.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace wl::test {

class LoopbackServer {
  public:
    // Tests fill this by position, so a new field belongs at the end.
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        bool hold = false;            // wait for release() (or stop) before answering
        bool closeWithoutReply = false;
        bool noContentLength = false;  // the body ends when the connection closes
    };
    struct Request {
        std::string method, path, body;
    };

    LoopbackServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listen_ < 0) throw std::runtime_error("socket");
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free one, which getsockname reads back, so test
        // processes running side by side do not collide.
        a.sin_port = 0;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 16) != 0)
            throw std::runtime_error("bind/listen on 127.0.0.1");
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        if (::pipe(wake_) != 0) throw std::runtime_error("pipe");
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackServer() { stop(); }

    // A second call returns at once, so the destructor may follow an explicit stop.
    void stop() {
        {
            std::lock_guard lk(m_);
            if (stopped_) return;
            stopped_ = true;
            // Shut down, not closed: this wakes a thread blocked in recv, while finish() remains
            // the one to close the descriptor.
            for (int fd : clients_) ::shutdown(fd, SHUT_RDWR);
        }
        cv_.notify_all();
        char c = 1;
        (void)!::write(wake_[1], &c, 1);
        // The listener goes first, since it could still add to the thread list.
        if (acceptor_.joinable()) acceptor_.join();
        std::vector<std::thread> ts;
        {
            // Taken out under the lock but joined without it, because the serving threads need the
            // mutex in finish().
            std::lock_guard lk(m_);
            ts.swap(threads_);
        }
        for (auto& t : ts) t.join();
        ::close(listen_);
        ::close(wake_[0]);
        ::close(wake_[1]);
    }

    void route(std::string path, Reply r) {
        std::lock_guard lk(m_);
        routes_[std::move(path)] = std::move(r);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

    // Held replies go out.
    void release() {
        {
            std::lock_guard lk(m_);
            // Stays set, so replies held later go out without waiting.
            released_ = true;
        }
        cv_.notify_all();
    }
    // Blocks until `n` requests for `path` have arrived (held ones included).
    void waitForRequests(const std::string& path, int n) {
        std::unique_lock lk(m_);
        // Also returns when the server stops, even if fewer than n have come.
        cv_.wait(lk, [&] { return stopped_ || countLocked(path) >= n; });
    }
    int requests(const std::string& path) const {
        std::lock_guard lk(m_);
        return countLocked(path);
    }
    std::vector<Request> received() const {
        std::lock_guard lk(m_);
        return received_;
    }

  private:
    // The caller holds m_; locking it again here would deadlock.
    int countLocked(const std::string& path) const {
        return int(std::count_if(received_.begin(), received_.end(), [&](const Request& r) { return r.path == path; }));
    }

    void acceptLoop() {
        for (;;) {
            pollfd p[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (::poll(p, 2, -1) < 0) continue;
            if (p[1].revents) return;
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lk(m_);
            // Checked under the lock that stop() takes: a connection accepted after its shutdown
            // pass could otherwise leave a thread blocked in recv that stop() waits for.
            if (stopped_) {
                ::close(fd);
                return;
            }
            clients_.push_back(fd);
            threads_.emplace_back([this, fd] { serve(fd); });
        }
    }

    static void sendAll(int fd, const std::string& s) {
        size_t off = 0;
        while (off < s.size()) {
            // One send may take only part of the data, and without MSG_NOSIGNAL a client that has
            // gone could end the test process with SIGPIPE.
            ssize_t n = ::send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return;
            off += size_t(n);
        }
    }

    void serve(int fd) {
        std::string in;
        char buf[4096];
        size_t headerEnd = std::string::npos;
        while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return finish(fd);
            in.append(buf, size_t(n));
        }
        Request req;
        // For GET /promo/ico.png HTTP/1.1 the spaces are at 3 and 18, which leaves 14 characters
        // of path.
        size_t sp1 = in.find(' '), sp2 = in.find(' ', sp1 + 1);
        req.method = in.substr(0, sp1);
        req.path = in.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t length = 0;
        std::string lower = in.substr(0, headerEnd);
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (size_t cl = lower.find("content-length:"); cl != std::string::npos)
            length = size_t(std::stoul(lower.substr(cl + 15)));
        // The last recv may already have brought part of the body; the loop below fetches the
        // rest.
        req.body = in.substr(headerEnd + 4);
        while (req.body.size() < length) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.body.append(buf, size_t(n));
        }
        Reply r;
        bool known = false;
        {
            std::unique_lock lk(m_);
            // Recorded before the wait, so waitForRequests() sees held requests and those without
            // a route.
            received_.push_back(req);
            cv_.notify_all();
            auto it = routes_.find(req.path);
            if (it != routes_.end()) {
                r = it->second;
                known = true;
            }
            if (known && r.hold) cv_.wait(lk, [&] { return released_ || stopped_; });
            // The lock is passed on because finish() would otherwise lock the same mutex twice.
            if (stopped_) return finish(fd, &lk);
        }
        if (!known) r = Reply{404, "not found"};
        if (!r.closeWithoutReply) {
            std::string head = "HTTP/1.1 " + std::to_string(r.status) + " Reply\r\nConnection: close\r\n";
            if (!r.noContentLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
            for (auto& [k, v] : r.headers) head += k + ": " + v + "\r\n";
            sendAll(fd, head + "\r\n");
            sendAll(fd, r.body);
        }
        finish(fd);
    }

    // The descriptor leaves the list and is closed under one lock, so stop() cannot shut down a
    // number the system has already given to another connection.
    void finish(int fd, std::unique_lock<std::mutex>* held = nullptr) {
        std::unique_lock<std::mutex> own;
        if (!held) own = std::unique_lock(m_);
        std::erase(clients_, fd);
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    mutable std::mutex m_;
    std::condition_variable cv_;
    int listen_ = -1, port_ = 0, wake_[2] = {-1, -1};
    bool stopped_ = false, released_ = false;
    std::map<std::string, Reply> routes_;
    std::vector<Request> received_;
    std::vector<int> clients_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

}  // namespace wl::test
