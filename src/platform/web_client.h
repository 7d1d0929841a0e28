#pragma once
// Web requests for the game: libcurl on one worker thread, never on the frame. A request returns a
// reply object at once; the worker fills in what came back, and pump() (called by the main thread
// once per frame, before the scenes run) hands finished replies over, so the game only ever sees a
// reply change between frames. Routines wait with `while (!r->done) co_await nextFrame();`.
//
// Every request is bounded: in time (the whole transfer, connection included), in size (the body),
// and in redirects; only http and https are spoken, on redirects too, and https certificates and
// host names are checked. A reply that breaks a bound is a failed reply with the reason in `error`.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wl {

struct WebLimits {
    double timeoutSeconds = 5;
    size_t maxBytes = 1 << 20;
    int maxRedirects = 5;
};

// What came back for one request. Changed only by WebClient::pump, on the main thread.
struct WebReply {
    std::string url;
    bool done = false;
    // The transfer completed and the server answered with a status below 400.
    bool ok = false;
    long status = 0;     // HTTP status, 0 when no answer came
    std::string body;    // as received (an error page too); empty when the transfer failed
    std::string error;   // why it failed, empty when ok
};

class WebClient {
  public:
    using Done = std::function<void(const WebReply&)>;

    explicit WebClient(WebLimits limits = {});
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Later requests use these bounds; requests already made keep theirs.
    void setLimits(const WebLimits& l);
    WebLimits limits() const;

    std::shared_ptr<const WebReply> get(std::string url, Done onDone = {});
    std::shared_ptr<const WebReply> post(std::string url, std::string body, std::string contentType,
                                         Done onDone = {});

    // Main thread: marks finished replies done and runs their callbacks.
    void pump();
    // Requests made and not yet handed over by pump().
    size_t pending() const;

    // Tests and shutdown paths: blocks until the worker has finished `r` (every request is bounded
    // in time, so this ends), then pumps. No clock is read.
    void waitFor(const WebReply& r);
    // The same for every request made so far.
    void waitIdle();

  private:
    struct Job;
    struct Finished;
    std::shared_ptr<const WebReply> start(std::string url, bool post, std::string body,
                                          std::string contentType, Done onDone);
    void run();

    mutable std::mutex m_;
    std::condition_variable cv_;
    WebLimits limits_;
    std::vector<std::unique_ptr<Job>> queued_;      // made, not yet given to curl
    std::vector<std::unique_ptr<Finished>> finished_;  // done on the worker, not yet pumped
    size_t pending_ = 0;
    bool stop_ = false;
    void* multi_ = nullptr;  // CURLM*, used by the worker only (wakeup is thread-safe)
    std::thread worker_;
};

}  // namespace wl
