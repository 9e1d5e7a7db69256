/*
 * Holds the best trains in a heap with the worst in front, so one comparison turns a poor train
 * away. offer() fills it, the front's error is what a full list publishes to the shared bound,
 * absorb() merges another list in, and ranked() sorts a copy.
 */
#include "frontend/core/split/split_kept.h"

#include <algorithm>

namespace frontend::split_detail {

// `best` must be at least 1: with 0 an empty list counts as full and offer() reads its front.
kept_trains::kept_trains(const rank_target& target, std::size_t best, const split_rules& rules)
    : target_(&target), best_(best), rules_(&rules) {}

void kept_trains::offer(const std::array<int, common::kMaxPairs>& drivers,
                        const std::array<int, common::kMaxPairs>& driven, int pairs) {
  const rank_order order{target_};
  scored_train s = score_train(*target_, drivers.data(), driven.data(), pairs);
  // Before the filter the train ranks as if it went on with no idler and
  // all the room there is: no better than that after it.
  if (kept_.size() >= best_ && !order(s, kept_.front())) return;
  if (rules_->filter) {
    train_gears g = s;
    if (!rules_->filter(g)) return;
    if (g.pairs != s.pairs || g.drivers != s.drivers || g.driven != s.driven)
      s = score_train(*target_, g.drivers.data(), g.driven.data(), g.pairs);
    // Rescoring replaces `s`, so the filter's idlers and room are set after it; both affect the
    // rank, hence the second check.
    s.idlers = g.idlers;
    s.room_tenths = g.room_tenths;
    if (kept_.size() >= best_ && !order(s, kept_.front())) return;
  }
  settle_error(*target_, s);
  if (kept_.size() >= best_) {
    // With `best_` 3 and errors 0.1, 0.2 and 0.5 kept, a train of 0.3 drops 0.5 and becomes the
    // front.
    std::pop_heap(kept_.begin(), kept_.end(), order);
    kept_.pop_back();
  }
  kept_.push_back(s);
  std::push_heap(kept_.begin(), kept_.end(), order);
  if (shared_ && kept_.size() >= best_) publish();
}

void kept_trains::share(shared_bound* bound) {
  shared_ = bound;
  if (shared_ && kept_.size() >= best_) publish();
}

void kept_trains::publish() {
  const double own = kept_.front().abs_error;
  double now = shared_->value.load(std::memory_order_relaxed);
  // A failed exchange reloads `now`, so the loop ends once another thread's bound is as low.
  while (own < now && !shared_->value.compare_exchange_weak(now, own, std::memory_order_relaxed)) {
  }
}

bool kept_trains::settled() const {
  if (kept_.empty() || kept_.size() < best_) return false;
  const scored_train& last = kept_.front();
  return target_->exact ? is_zero(last.gap) : last.error_percent == 0.0;
}

void kept_trains::absorb(const kept_trains& other) {
  const rank_order order{target_};
  std::vector<scored_train> all = kept_;
  all.insert(all.end(), other.kept_.begin(), other.kept_.end());
  std::sort(all.begin(), all.end(), order);
  // The order is strict and total: trains that neither ranks before are
  // one train.
  all.erase(std::unique(all.begin(), all.end(),
                        [&](const scored_train& a, const scored_train& b) {
                          return !order(a, b) && !order(b, a);
                        }),
            all.end());
  if (all.size() > best_) all.resize(best_);
  // Sorted best first, the list has its worst train last; the heap needs it in front again.
  std::make_heap(all.begin(), all.end(), order);
  kept_ = std::move(all);
}

std::vector<scored_train> kept_trains::ranked() const {
  std::vector<scored_train> r = kept_;
  std::sort_heap(r.begin(), r.end(), rank_order{target_});
  return r;
}

}  // namespace frontend::split_detail
