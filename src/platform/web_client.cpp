/*
 * Runs HTTP transfers on one worker thread and brings their results back to the main thread.
 * start() queues a Job, run() drives it through curl, and the outcome waits as a Finished until
 * pump() moves it into the caller's WebReply. The mutex guards the limits, both queues, the
 * pending count and the stop flag. A curl wakeup tells the worker about new work or shutdown, and
 * the condition variable tells waiting callers about results.
 */
#include "platform/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace wl {

namespace {

// curl's global setup is shared by the whole process, so it runs once however many clients are
// made.
std::once_flag curlInit;

std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

}  // namespace

// One request on its way. It must keep its address while curl works on it, since curl holds
// pointers to the Job, its body and its error buffer; moving the unique_ptr between vectors does
// not move the Job.
struct WebClient::Job {
    std::shared_ptr<WebReply> reply;  // main-thread object: the worker only carries the pointer
    Done onDone;
    std::string url, body, contentType;
    bool post = false;
    WebLimits limits;
    // Worker side.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string received;
    bool tooLarge = false;
    char errbuf[CURL_ERROR_SIZE] = {};
};

// The outcome is kept apart from the WebReply because the main thread reads that object without a
// lock; pump() does the copying.
struct WebClient::Finished {
    std::shared_ptr<WebReply> reply;
    Done onDone;
    bool ok = false;
    long status = 0;
    std::string body, error;
};

WebClient::WebClient(WebLimits limits) : limits_(limits) {
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    // The worker reads multi_ as soon as it runs, so the thread starts last.
    worker_ = std::thread([this] { run(); });
}

WebClient::~WebClient() {
    {
        std::lock_guard lk(m_);
        stop_ = true;
    }
    // The wakeup ends the worker's poll early. The multi handle is freed after the join, because
    // the worker uses it until it returns.
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void WebClient::setLimits(const WebLimits& l) {
    std::lock_guard lk(m_);
    limits_ = l;
}

WebLimits WebClient::limits() const {
    std::lock_guard lk(m_);
    return limits_;
}

std::shared_ptr<const WebReply> WebClient::get(std::string url, Done onDone) {
    return start(std::move(url), false, {}, {}, std::move(onDone));
}

std::shared_ptr<const WebReply> WebClient::post(std::string url, std::string body, std::string contentType,
                                                Done onDone) {
    return start(std::move(url), true, std::move(body), std::move(contentType), std::move(onDone));
}

std::shared_ptr<const WebReply> WebClient::start(std::string url, bool post, std::string body,
                                                 std::string contentType, Done onDone) {
    auto job = std::make_unique<Job>();
    job->reply = std::make_shared<WebReply>();
    job->reply->url = url;
    job->onDone = std::move(onDone);
    job->url = std::move(url);
    job->post = post;
    job->body = std::move(body);
    job->contentType = std::move(contentType);
    std::shared_ptr<const WebReply> out = job->reply;
    {
        std::lock_guard lk(m_);
        // The bounds are copied with the request, so a later setLimits does not touch it.
        job->limits = limits_;
        queued_.push_back(std::move(job));
        ++pending_;
    }
    // Without this the worker could sit in its poll for up to a second before seeing the request.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return out;
}

void WebClient::pump() {
    std::vector<std::unique_ptr<Finished>> done;
    {
        std::lock_guard lk(m_);
        // The batch is taken out under the lock and handed over without it, so a callback may make
        // a new request without deadlocking.
        done.swap(finished_);
        pending_ -= done.size();
    }
    for (auto& f : done) {
        WebReply& r = *f->reply;
        r.done = true;
        r.ok = f->ok;
        r.status = f->status;
        r.body = std::move(f->body);
        r.error = std::move(f->error);
        // The callback comes after every field is set, so it sees the complete reply.
        if (f->onDone) f->onDone(r);
    }
}

size_t WebClient::pending() const {
    std::lock_guard lk(m_);
    return pending_;
}

void WebClient::waitFor(const WebReply& r) {
    if (r.done) return;
    {
        std::unique_lock lk(m_);
        // Waiting also ends on stop_, as the worker finishes nothing more after that. The pump()
        // below hands over all finished replies, not just this one.
        cv_.wait(lk, [&] {
            return stop_ || std::any_of(finished_.begin(), finished_.end(),
                                        [&](const auto& f) { return f->reply.get() == &r; });
        });
    }
    pump();
}

void WebClient::waitIdle() {
    {
        std::unique_lock lk(m_);
        // pending_ counts requests that are queued, in transfer or finished but not pumped. With 3
        // made and 2 finished the wait goes on; at 3 and 3 the worker has nothing left.
        cv_.wait(lk, [&] { return stop_ || finished_.size() == pending_; });
    }
    pump();
}

void WebClient::run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Job>> active;
    std::string noProxy = "127.0.0.1,localhost,::1";
    for (const char* var : {"no_proxy", "NO_PROXY"})
        if (const char* v = std::getenv(var); v && *v) {
            noProxy = std::string(v) + "," + noProxy;
            break;
        }

    auto begin = [&](Job& j) -> std::string {
        CURL* e = curl_easy_init();
        if (!e) return "cannot start a transfer";
        j.easy = e;
        // curl takes a zero timeout as no limit of ours, so the value is at least 1 ms and rounds
        // up: 0 s gives 1 ms, 2.5 s gives 2500 ms.
        const long ms = long(std::ceil(std::max(0.001, j.limits.timeoutSeconds) * 1000.0));
        curl_easy_setopt(e, CURLOPT_URL, j.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &j);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, j.errbuf);
        // Keeps curl from using signals for timeouts, which does not suit a process with several
        // threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(std::max(0, j.limits.maxRedirects)));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(j.limits.maxBytes));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Wreckline/0.1");
        // This machine is never reached through a proxy, whatever the environment names.
        curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &j);
        // The unary plus turns the lambda into a plain function pointer, which the variadic
        // curl_easy_setopt needs.
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* user) -> size_t {
            auto& job = *static_cast<Job*>(user);
            const size_t len = size * n;
            // Counts the bytes that really arrive, so a reply that declares no length is bounded
            // too. With maxBytes 10 and 8 received, 2 more are accepted and 3 are refused.
            if (job.received.size() + len > job.limits.maxBytes) {
                job.tooLarge = true;
                return 0;  // stops the transfer
            }
            job.received.append(data, len);
            return len;
        });
        if (j.post) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // curl does not copy the body, so it stays in the Job until the transfer ends. The
            // explicit size lets it contain zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, j.body.c_str());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(j.body.size()));
            if (!j.contentType.empty()) {
                j.headers = curl_slist_append(j.headers, ("Content-Type: " + j.contentType).c_str());
                curl_easy_setopt(e, CURLOPT_HTTPHEADER, j.headers);
            }
        }
        if (curl_multi_add_handle(multi, e) != CURLM_OK) return "cannot start a transfer";
        return {};
    };

    // Turns a transfer's end into a Finished and releases its curl resources. A non-empty `error`
    // comes from begin and is kept as it is; otherwise the reason is derived from `code`.
    auto finish = [&](Job& j, CURLcode code, std::string error) {
        auto f = std::make_unique<Finished>();
        f->reply = std::move(j.reply);
        f->onDone = std::move(j.onDone);
        if (j.easy) curl_easy_getinfo(j.easy, CURLINFO_RESPONSE_CODE, &f->status);
        if (error.empty()) {
            if (code == CURLE_OK) {
                // A 404 is a completed transfer for curl, so it becomes an error here, while its
                // body is still kept below.
                if (f->status >= 400) error = "HTTP status " + std::to_string(f->status);
            } else if (j.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                error = "the reply is larger than " + std::to_string(j.limits.maxBytes) + " bytes";
            } else if (code == CURLE_OPERATION_TIMEDOUT) {
                error = "no reply within " + seconds(j.limits.timeoutSeconds) + " s";
            } else if (code == CURLE_TOO_MANY_REDIRECTS) {
                error = "more than " + std::to_string(j.limits.maxRedirects) + " redirects";
            } else {
                error = curl_easy_strerror(code);
                if (j.errbuf[0]) error += std::string(": ") + j.errbuf;
            }
        }
        f->ok = error.empty();
        f->error = std::move(error);
        // A transfer cut short keeps nothing of what it had; an error page is kept as received.
        if (code == CURLE_OK) f->body = std::move(j.received);
        if (j.easy) {
            // The handle leaves the multi handle before it is cleaned up, and the header list is
            // freed after the transfer that uses it is gone.
            curl_multi_remove_handle(multi, j.easy);
            curl_easy_cleanup(j.easy);
            j.easy = nullptr;
        }
        if (j.headers) curl_slist_free_all(j.headers);
        j.headers = nullptr;
        std::lock_guard lk(m_);
        finished_.push_back(std::move(f));
        cv_.notify_all();
    };

    for (;;) {
        std::vector<std::unique_ptr<Job>> fresh;
        {
            std::lock_guard lk(m_);
            if (stop_) break;
            fresh.swap(queued_);
        }
        for (auto& j : fresh) {
            std::string err = begin(*j);
            // The code passed here has no effect on the reason, since the error text is already
            // set.
            if (!err.empty()) finish(*j, CURLE_OK, err);
            else active.push_back(std::move(j));
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Job* j = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&j));
            // The message is no longer valid once finish removes the handle, so the result is read
            // first. The Job is freed only after finish has used it.
            CURLcode code = msg->data.result;
            finish(*j, code, {});
            std::erase_if(active, [j](const auto& p) { return p.get() == j; });
        }
        // Sleeps until there is network activity, a wakeup or the timeout. A wakeup sent before
        // the poll begins makes it return at once, so a request queued just after the swap is not
        // missed.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    // Shutting down: what is still on its way is dropped; nobody will pump it.
    for (auto& j : active) {
        if (j->easy) {
            curl_multi_remove_handle(multi, j->easy);
            curl_easy_cleanup(j->easy);
        }
        if (j->headers) curl_slist_free_all(j->headers);
    }
    std::lock_guard lk(m_);
    // Releases callers still blocked in waitFor or waitIdle, whose conditions also test stop_.
    cv_.notify_all();
}

}  // namespace wl
