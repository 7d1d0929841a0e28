#pragma once
// Weak references to scene objects and components. An object or component that has been removed
// (at the end of the frame it was removed in) reads as absent; a Ref never dangles.
#include <memory>

namespace wl {

class Tracked {
public:
    Tracked() : alive_(std::make_shared<bool>(true)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { *alive_ = false; }
    const std::shared_ptr<bool>& lifeToken() const { return alive_; }
    bool alive() const { return *alive_; }

protected:
    void markDead() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p), alive_(p ? p->lifeToken() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& o) : p_(o.get()), alive_(o.get() ? o.get()->lifeToken() : nullptr) {}

    T* get() const { return (p_ && *alive_) ? p_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { p_ = nullptr; alive_.reset(); }

private:
    T* p_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace wl
