#pragma once
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Working lists for a routine that runs every frame and may run again inside itself (a hook it
// calls starts the same routine). Each Take hands out an empty vector no one else holds; the
// lease gives it back, cleared but with its capacity, when it goes out of scope. Once the pool
// has reached the deepest nesting and the longest lists seen, taking and filling lists
// allocates nothing.
//
//     auto roots = scratch_.Take();
//     roots->push_back(o);
template <class T>
class ScratchVectors {
public:
    class Lease {
    public:
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease(Lease&& o) noexcept : pool_(o.pool_), list_(std::move(o.list_)) {}
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (!list_) return;
            list_->clear();
            pool_.free_.push_back(std::move(list_));
        }
        std::vector<T>& operator*() const { return *list_; }
        std::vector<T>* operator->() const { return list_.get(); }

    private:
        friend class ScratchVectors;
        Lease(ScratchVectors& pool, std::unique_ptr<std::vector<T>> list) : pool_(pool), list_(std::move(list)) {}
        ScratchVectors& pool_;
        std::unique_ptr<std::vector<T>> list_;
    };

    ScratchVectors() = default;
    ScratchVectors(const ScratchVectors&) = delete;
    ScratchVectors& operator=(const ScratchVectors&) = delete;

    Lease Take() {
        if (free_.empty()) return Lease(*this, std::make_unique<std::vector<T>>());
        std::unique_ptr<std::vector<T>> list = std::move(free_.back());
        free_.pop_back();
        return Lease(*this, std::move(list));
    }
    // Lists waiting in the pool (not lent out).
    size_t idle() const { return free_.size(); }

private:
    std::vector<std::unique_ptr<std::vector<T>>> free_;
};

}  // namespace engine
