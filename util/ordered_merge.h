// Output made in numbered pieces by worker threads, handed on in the order
// of the pieces by the calling thread. Nothing in it knows what the pieces
// hold: a producer fills a piece with items (bytes, counted), a consumer
// takes them in order, and a poll may stop it all.
#ifndef TOOTHSET_UTIL_ORDERED_MERGE_H_
#define TOOTHSET_UTIL_ORDERED_MERGE_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace util {

class merge_state;

/// Starts a thread running `body`; throws (std::system_error, say) when no
/// thread can be started. A seam, so that tests can make it fail.
using thread_starter = std::function<std::thread(std::function<void()> body)>;

/// Starts a std::thread.
std::thread start_std_thread(std::function<void()> body);

/// Where a producer puts the items of one piece. It appends an item's bytes
/// to text() and then calls counted(); the writer hands them on in chunks.
/// Either false means that the merge is ending and the producer should stop.
class chunk_writer {
 public:
  /// The chunk being filled; append one whole item at a time.
  std::string& text() { return text_; }

  /// Counts the item just appended, and hands the chunk on when it is full.
  bool counted() {
    if (skip_ > 0) {  // an item already handed on by an earlier attempt
      --skip_;
      text_.clear();
      return true;
    }
    ++count_;
    return text_.size() < chunk_bytes_ || hand_on();
  }

  /// To be called now and then (every few microseconds of work): hands on
  /// what waits too long, and tells whether to go on.
  bool beat();

  /// Hands on the chunk being filled.
  bool hand_on();

  /// Which of the merge's threads this writer is on: 0 for the calling
  /// thread, 1 to threads - 1 for the workers, and max(threads, 1) for a
  /// failed worker's piece that the calling thread does again while it is
  /// in the middle of a piece of its own. A producer may keep state of its
  /// own for each: no slot is in two pieces at once.
  int thread_slot() const { return thread_slot_; }

  chunk_writer(const chunk_writer&) = delete;
  chunk_writer& operator=(const chunk_writer&) = delete;

 private:
  friend class merge_state;
  chunk_writer(merge_state& state, int piece, int thread_slot, bool on_caller, std::uint64_t skip);
  ~chunk_writer();

  merge_state& state_;
  const int piece_;
  const int thread_slot_;
  const bool on_caller_;  // on the calling thread: hands on to the consumer
  const std::size_t chunk_bytes_;
  std::uint64_t skip_;
  std::string text_;
  std::uint64_t count_ = 0;
  std::chrono::steady_clock::time_point last_;
};

/// Fills piece `piece` through `out`; returns false when `out` said stop.
/// Called on any thread, for any piece, at most once per piece unless an
/// earlier call threw; a call again must produce the same items.
using piece_producer = std::function<bool(int piece, chunk_writer& out)>;

/// Takes `count` items in `bytes`, on the calling thread, in piece order.
/// False when they could not be kept: the merge stops.
using chunk_consumer = std::function<bool(std::string_view bytes, std::uint64_t count)>;

/// Asked on the calling thread at least every `poll_every`: true stops.
using merge_poll = std::function<bool()>;

/// How the merge runs. Every setting gives the same items in the same order.
struct merge_options {
  int pieces = 0;  ///< pieces 0 to pieces - 1
  /// Threads in all, the calling thread included: it works on pieces too
  /// when it has nothing to hand on. 0 or 1: the calling thread alone.
  unsigned threads = 1;
  /// Pieces started but not yet handed on, at most (at least 1).
  int window = 1;
  /// Item bytes that a writer gathers before it hands them on.
  std::size_t chunk_bytes = std::size_t{1} << 16;
  /// Item bytes that may wait to be handed on: in all the pieces behind the
  /// one being handed on, and again in that one.
  std::size_t waiting_bytes = std::size_t{1} << 24;
  std::chrono::microseconds poll_every{1000};
  /// How long a worker keeps items before it hands them on.
  std::chrono::microseconds hand_on_every{2000};
  thread_starter start_thread = start_std_thread;
};

/// How a merge ended.
enum class merge_end {
  finished,  ///< every piece was handed on whole
  stopped,   ///< the poll said stop
  refused,   ///< the consumer refused a chunk
};

/// Runs `produce` for every piece on up to `threads` workers and hands the
/// items to `consume` in piece order, asking `poll` all along. However it
/// ends, what was consumed is the items of pieces 0, 1, ... in order up to
/// some item. A thread that cannot be started, or a worker whose producer
/// throws, leaves its work to the other threads, down to the calling thread
/// alone; an exception on the calling thread ends the merge and goes on to
/// the caller. Blocks until every worker has ended.
merge_end ordered_merge(const merge_options& options, const piece_producer& produce,
                        const chunk_consumer& consume, const merge_poll& poll);

}  // namespace util

#endif  // TOOTHSET_UTIL_ORDERED_MERGE_H_
