#pragma once
// Timed routines as C++20 coroutines. A component starts one with startRoutine(MyRoutine(args));
// the body runs at once up to its first co_await. Awaitables:
//   co_await wait(s)      s seconds of scaled game time (stands still at time scale 0)
//   co_await waitReal(s)  s seconds of real time
//   co_await nextFrame()  the next frame
// A routine belongs to its component: it ends when the component or its object is removed, or the
// object is deactivated.
#include <coroutine>
#include <exception>
#include <utility>

namespace wl {

enum class WaitKind { None, Scaled, Real, Frame };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    bool done() const { return !h_ || h_.done(); }

private:
    Handle h_;
};

struct WaitAwaitable {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = request; }
    void await_resume() const noexcept {}
};

inline WaitAwaitable wait(float seconds) { return {{WaitKind::Scaled, seconds}}; }
inline WaitAwaitable waitReal(float seconds) { return {{WaitKind::Real, seconds}}; }
inline WaitAwaitable nextFrame() { return {{WaitKind::Frame, 0}}; }

}  // namespace wl
