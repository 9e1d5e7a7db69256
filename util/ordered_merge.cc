// The merge: pieces are claimed in order, each into its slot of a ring of
// `window` slots; a worker appends chunks to its slot, and the calling
// thread hands on the chunks of the oldest piece (the head) and moves on
// when it is done. The calling thread claims pieces too when it has nothing
// to hand on, so that with two cores two threads do the work; while it
// works on a piece it keeps handing on the head's chunks between items.
//
// Waiting is bounded: the head's slot may hold `waiting_bytes`, and the
// pieces behind it that much again together, so memory stays flat however
// much the pieces hold, and nothing behind the head can keep it waiting.
#include "util/ordered_merge.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace util {

using clock_type = std::chrono::steady_clock;

std::thread start_std_thread(std::function<void()> body) { return std::thread(std::move(body)); }

namespace {

// Room for one item beyond a full chunk.
constexpr std::size_t kItemRoom = 1024;

struct chunk {
  std::string text;
  std::uint64_t count = 0;
};

struct slot {
  std::vector<chunk> chunks;  // handed on by the piece's writer, not yet consumed
  std::size_t bytes = 0;      // in `chunks`
  bool done = false;          // the piece's last chunk is in `chunks`
  bool failed = false;        // the piece's producer threw on a worker
  bool room_wait = false;     // its worker waits for room
  std::condition_variable room;
};

}  // namespace

class merge_state {
 public:
  merge_state(const merge_options& options, const piece_producer& produce,
              const chunk_consumer& consume, const merge_poll& poll)
      : opt_(options),
        produce_(produce),
        consume_(consume),
        poll_(poll),
        window_(std::max(options.window, 1)),
        ring_(static_cast<std::size_t>(window_)),
        last_poll_(clock_type::now()) {}

  merge_state(const merge_state&) = delete;
  merge_state& operator=(const merge_state&) = delete;

  std::size_t chunk_bytes() const { return std::max<std::size_t>(opt_.chunk_bytes, 1); }

  /// Starts up to `count` workers, as many as can be started. The calling
  /// thread starts only the first; that one starts the others before it
  /// works, so that the calling thread goes to work at once rather than
  /// after every start.
  void start_workers(unsigned count) {
    if (count == 0) return;
    more_.reserve(count - 1);  // so that keeping a started thread cannot throw
    {
      std::lock_guard lock(mutex_);
      ++live_workers_;
    }
    try {
      first_ = opt_.start_thread([this, count] {
        start_more(count - 1);
        work_loop(1);
      });
    } catch (...) {
      std::lock_guard lock(mutex_);
      --live_workers_;
    }
  }

  /// Ends and joins the workers.
  void stop_workers() {
    {
      std::lock_guard lock(mutex_);
      cancel_.store(true);
      for (slot& s : ring_) s.room.notify_all();
    }
    to_idle_.notify_all();
    // The first worker ends after it has started the others.
    if (first_.joinable()) first_.join();
    for (std::thread& t : more_)
      if (t.joinable()) t.join();
    more_.clear();
  }

  /// The calling thread's part: hands on every piece in order.
  merge_end run() {
    for (;;) {
      int claim = -1;
      {
        std::unique_lock lock(mutex_);
        if (head_ >= opt_.pieces) return merge_end::finished;
        const slot& s = head_slot();
        if (s.chunks.empty() && !s.done && !s.failed && next_ < opt_.pieces &&
            next_ < head_ + window_)
          claim = take_next();
      }
      if (claim >= 0) {
        if (!run_on_caller(claim, 0)) return end_;
      } else if (!service(true, -1)) {
        return end_;
      }
    }
  }

  // --- the writers' side

  std::string fresh_text() {
    std::string text;
    {
      std::lock_guard lock(mutex_);
      if (!spare_.empty()) {
        text = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    text.clear();
    if (text.capacity() < chunk_bytes() + kItemRoom) text.reserve(chunk_bytes() + kItemRoom);
    return text;
  }

  void give_back(std::string&& text) {
    text.clear();
    try {
      std::lock_guard lock(mutex_);
      spare_.push_back(std::move(text));
    } catch (...) {
      // The buffer goes; another is made when one is needed.
    }
  }

  bool worker_hand_on(chunk_writer& w) {
    if (w.count_ == 0) return !cancel_.load();
    bool wake;
    {
      std::unique_lock lock(mutex_);
      slot& s = slot_of(w.piece_);
      const auto room = [&] { return cancel_.load() || has_room(w.piece_); };
      if (!room()) {
        s.room_wait = true;
        s.room.wait(lock, room);
        s.room_wait = false;
      }
      if (cancel_.load()) return false;
      const std::size_t size = w.text_.size();
      s.chunks.push_back({std::move(w.text_), w.count_});
      s.bytes += size;
      waiting_ += size;
      wake = w.piece_ == head_;
      w.text_.clear();
      if (!spare_.empty()) {
        w.text_ = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    if (wake) to_merger_.notify_one();
    if (w.text_.capacity() < chunk_bytes() + kItemRoom) w.text_.reserve(chunk_bytes() + kItemRoom);
    w.count_ = 0;
    w.last_ = clock_type::now();
    return true;
  }

  bool worker_beat(chunk_writer& w) {
    if (cancel_.load(std::memory_order_relaxed)) return false;
    if (w.count_ != 0 && clock_type::now() - w.last_ >= opt_.hand_on_every)
      return worker_hand_on(w);
    return true;
  }

  bool caller_hand_on(chunk_writer& w) {
    if (w.count_ == 0) return true;
    for (;;) {
      if (!service(false, w.piece_)) return false;
      {
        std::unique_lock lock(mutex_);
        slot& s = slot_of(w.piece_);
        if (head_ == w.piece_) {
          if (!s.chunks.empty()) continue;  // its own older chunks go first
          lock.unlock();
          if (!consume_(w.text_, w.count_)) {
            end_ = merge_end::refused;
            return false;
          }
          consumed_of_head_ += w.count_;
          w.text_.clear();
          w.count_ = 0;
          return true;
        }
        if (has_room(w.piece_)) {
          const std::size_t size = w.text_.size();
          s.chunks.push_back({std::move(w.text_), w.count_});
          s.bytes += size;
          waiting_ += size;
          w.text_.clear();
          if (!spare_.empty()) {
            w.text_ = std::move(spare_.back());
            spare_.pop_back();
          }
          lock.unlock();
          if (w.text_.capacity() < chunk_bytes() + kItemRoom)
            w.text_.reserve(chunk_bytes() + kItemRoom);
          w.count_ = 0;
          return true;
        }
      }
      // No room behind the head: hand on until the head moves.
      if (!service(true, w.piece_)) return false;
    }
  }

  bool caller_beat(chunk_writer& w) {
    const auto now = clock_type::now();
    if (now - last_serviced_ >= opt_.poll_every / 8 || now - last_poll_ >= opt_.poll_every) {
      last_serviced_ = now;
      // What is found before a stop is handed on before the poll.
      if (now - last_poll_ >= opt_.poll_every && !caller_hand_on(w)) return false;
      if (!service(false, w.piece_)) return false;
    }
    return true;
  }

 private:
  slot& slot_of(int piece) { return ring_[static_cast<std::size_t>(piece % window_)]; }
  slot& head_slot() { return slot_of(head_); }

  // Whether piece `piece` may hand on a chunk. The head only waits for its
  // own chunks to be taken; the pieces behind it wait for all of theirs.
  bool has_room(int piece) {
    if (piece == head_) return slot_of(piece).bytes < opt_.waiting_bytes;
    return waiting_ - head_slot().bytes < opt_.waiting_bytes;
  }

  // Claims the next piece; the lock is held.
  int take_next() {
    const int piece = next_++;
    if (next_ >= opt_.pieces) to_idle_.notify_all();
    return piece;
  }

  // Moves the head on past a finished piece; the lock is held.
  void advance_head() {
    slot& s = head_slot();
    s.done = false;
    s.failed = false;
    s.bytes = 0;
    ++head_;
    consumed_of_head_ = 0;
    if (idle_waiters_ > 0) to_idle_.notify_one();
    for (slot& r : ring_)
      if (r.room_wait) r.room.notify_one();
  }

  bool poll_due() {
    const auto now = clock_type::now();
    if (now - last_poll_ < opt_.poll_every) return true;
    last_poll_ = now;
    if (poll_()) {
      end_ = merge_end::stopped;
      return false;
    }
    return true;
  }

  // One round of handing on: the head's chunks, or the head moved past a
  // finished piece, or a failed head piece done again here. With `wait`,
  // waits (up to the next poll) for the head to have something. `own` is
  // the piece the calling thread is working on, if any. False when the
  // merge ends.
  bool service(bool wait, int own) {
    int redo = -1;
    std::uint64_t skip = 0;
    {
      std::unique_lock lock(mutex_);
      for (chunk& c : taken_) {
        c.text.clear();
        spare_.push_back(std::move(c.text));
      }
      taken_.clear();
      if (head_ >= opt_.pieces) return true;
      const auto ready = [&] {
        const slot& s = head_slot();
        return !s.chunks.empty() || (s.done && head_ != own) || s.failed ||
               (live_workers_ == 0 && head_ != own);
      };
      if (wait && !ready()) to_merger_.wait_until(lock, last_poll_ + opt_.poll_every, ready);
      slot& s = head_slot();
      if (!s.chunks.empty()) {
        taken_.swap(s.chunks);
        waiting_ -= s.bytes;
        s.bytes = 0;
        if (s.room_wait) s.room.notify_one();
      } else if (s.done && head_ != own) {
        advance_head();
      } else if (s.failed && head_ != own) {
        s.failed = false;
        redo = head_;
        skip = consumed_of_head_;
      }
    }
    for (const chunk& c : taken_) {
      if (!consume_(c.text, c.count)) {
        end_ = merge_end::refused;
        return false;
      }
      consumed_of_head_ += c.count;
    }
    if (redo >= 0 && !run_on_caller(redo, skip)) return false;
    return poll_due();
  }

  // Produces piece `piece` on the calling thread, passing over its first
  // `skip` items (handed on before its worker failed).
  bool run_on_caller(int piece, std::uint64_t skip) {
    // A failed piece is done again from inside the calling thread's own
    // piece when that one waits for the head to move: it must not share
    // the producer's state for slot 0, which is in the middle of a piece.
    const int thread_slot = in_own_piece_ ? static_cast<int>(std::max(opt_.threads, 1u)) : 0;
    struct own_piece {
      bool& flag;
      const bool was = flag;
      ~own_piece() { flag = was; }
    } mark{in_own_piece_};
    in_own_piece_ = true;
    chunk_writer w(*this, piece, thread_slot, true, skip);
    if (!produce_(piece, w) || !caller_hand_on(w)) {
      if (end_ == merge_end::finished) end_ = merge_end::stopped;
      return false;
    }
    std::lock_guard lock(mutex_);
    slot_of(piece).done = true;
    return true;
  }

  // On the first worker: starts `count` more, as many as can be started,
  // unless the merge is ending already.
  void start_more(unsigned count) {
    for (unsigned i = 0; i < count && !cancel_.load(); ++i) {
      {
        std::lock_guard lock(mutex_);
        ++live_workers_;
      }
      try {
        const int slot = static_cast<int>(i) + 2;
        more_.push_back(opt_.start_thread([this, slot] { work_loop(slot); }));
      } catch (...) {
        std::lock_guard lock(mutex_);
        --live_workers_;
        break;
      }
    }
  }

  void work_loop(int thread_slot) {
    for (;;) {
      int piece;
      {
        std::unique_lock lock(mutex_);
        const auto ready = [&] {
          return cancel_.load() || next_ >= opt_.pieces || next_ < head_ + window_;
        };
        if (!ready()) {
          ++idle_waiters_;
          to_idle_.wait(lock, ready);
          --idle_waiters_;
        }
        if (cancel_.load() || next_ >= opt_.pieces) break;
        piece = take_next();
      }
      bool finished = false, failed = false;
      try {
        chunk_writer w(*this, piece, thread_slot, false, 0);
        finished = produce_(piece, w) && worker_hand_on(w);
      } catch (...) {
        failed = true;
      }
      bool wake;
      {
        std::lock_guard lock(mutex_);
        slot& s = slot_of(piece);
        if (failed) {
          s.failed = true;
        } else if (finished) {
          s.done = true;
        }
        wake = piece == head_;
      }
      if (wake) to_merger_.notify_one();
      if (!finished) break;  // the merge ends, or this worker failed
    }
    {
      std::lock_guard lock(mutex_);
      --live_workers_;
    }
    to_merger_.notify_one();
  }

  const merge_options& opt_;
  const piece_producer& produce_;
  const chunk_consumer& consume_;
  const merge_poll& poll_;
  const int window_;

  std::mutex mutex_;
  std::condition_variable to_merger_;  // the head has something, or a worker ended
  std::condition_variable to_idle_;    // room in the window for another piece
  std::vector<slot> ring_;
  int head_ = 0;             // the piece being handed on
  int next_ = 0;             // the next piece to claim
  std::size_t waiting_ = 0;  // bytes in all the slots
  int idle_waiters_ = 0;
  int live_workers_ = 0;
  std::atomic<bool> cancel_{false};
  std::vector<std::string> spare_;  // chunk buffers to use again
  std::thread first_;               // started by the calling thread
  std::vector<std::thread> more_;   // started by the first worker, and its own until it ends

  // The calling thread's own.
  std::vector<chunk> taken_;
  std::uint64_t consumed_of_head_ = 0;
  clock_type::time_point last_poll_;
  clock_type::time_point last_serviced_{};
  merge_end end_ = merge_end::finished;
  bool in_own_piece_ = false;  // the calling thread is producing a piece

  friend class chunk_writer;
};

chunk_writer::chunk_writer(merge_state& state, int piece, int thread_slot, bool on_caller,
                           std::uint64_t skip)
    : state_(state),
      piece_(piece),
      thread_slot_(thread_slot),
      on_caller_(on_caller),
      chunk_bytes_(state.chunk_bytes()),
      skip_(skip),
      text_(state.fresh_text()),
      last_(clock_type::now()) {}

chunk_writer::~chunk_writer() { state_.give_back(std::move(text_)); }

bool chunk_writer::beat() {
  return on_caller_ ? state_.caller_beat(*this) : state_.worker_beat(*this);
}

bool chunk_writer::hand_on() {
  return on_caller_ ? state_.caller_hand_on(*this) : state_.worker_hand_on(*this);
}

merge_end ordered_merge(const merge_options& options, const piece_producer& produce,
                        const chunk_consumer& consume, const merge_poll& poll) {
  if (options.pieces <= 0) return merge_end::finished;
  merge_state state(options, produce, consume, poll);
  struct joiner {
    merge_state& s;
    ~joiner() { s.stop_workers(); }
  } join{state};
  if (options.threads > 1) state.start_workers(options.threads - 1);
  return state.run();
}

}  // namespace util
