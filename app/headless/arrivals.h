#pragma once
// Connections whose next request has not begun to come: new ones that found no worker
// free, and ones that gave their worker up to calls waiting for one. They wait here,
// watched together by one thread, instead of each on a worker of its own: connections
// that send nothing would otherwise hold every worker until their limit, an ordinary call
// waiting behind them. A connection goes on to `ready` once its bytes have come (or its
// client has closed it); one still silent at its time is closed. The watching thread runs
// only while some connection waits, so an idle program holds none.
#include <chrono>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace orv::headless {

class Arrivals {
 public:
  using Ready = std::function<void(int sock)>;

  using Clock = std::chrono::steady_clock;

  explicit Arrivals(Ready ready);
  // Closes the connections that still wait.
  ~Arrivals();
  Arrivals(const Arrivals&) = delete;
  Arrivals& operator=(const Arrivals&) = delete;

  // Watches `sock` from now on, until `until`; false when it cannot be watched (no thread
  // can start, or the arrivals have stopped): the caller goes on with it itself.
  bool add(int sock, Clock::time_point until);

  // Closes the connections that still wait, and takes none from now on.
  void stop();

 private:
  struct Waiting {
    int sock;
    Clock::time_point until;
  };

  void watch();
  // Under mu_: forgets `sock`, which is ready or closed.
  void forget(int sock);
  // Ends the watcher's wait, so that it reckons its time again or sees the stop.
  void wake() const;

  const Ready ready_;
  int epoll_ = -1;
  int wake_ = -1;  // an eventfd that ends the watcher's wait at a stop
  std::mutex mu_;
  // In the order of their times, so the first is the first to run out of time.
  std::list<Waiting> waiting_;
  std::unordered_map<int, std::list<Waiting>::iterator> by_socket_;
  bool watching_ = false;
  bool stopped_ = false;
  std::thread watcher_;
};

}  // namespace orv::headless
