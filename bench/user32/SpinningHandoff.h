#pragma once
// The reference for a cross-thread send: one request and its reply between
// two threads that both spin on a shared word (no lock, no sleep, nothing
// allocated). What a handoff between cores costs on this machine, which a
// send can approach but not beat.
#include <atomic>
#include <cstdint>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZX_BENCH_PAUSE() _mm_pause()
#else
#define ZX_BENCH_PAUSE() ((void)0)
#endif

class SpinningHandoff {
public:
    SpinningHandoff()
        : m_server([this] {
              std::uint64_t seen = 0;
              for (;;) {
                  std::uint64_t asked;
                  while ((asked = m_asked.load(std::memory_order_acquire)) == seen)
                      ZX_BENCH_PAUSE();
                  if (asked == kStop)
                      return;
                  seen = asked;
                  m_answered.store(asked, std::memory_order_release);
              }
          })
    {
    }
    ~SpinningHandoff()
    {
        m_asked.store(kStop, std::memory_order_release);
        m_server.join();
    }
    // One round trip: asks, then spins until the server has answered.
    void roundTrip()
    {
        const std::uint64_t ask = ++m_next;
        m_asked.store(ask, std::memory_order_release);
        while (m_answered.load(std::memory_order_acquire) != ask)
            ZX_BENCH_PAUSE();
    }

private:
    static constexpr std::uint64_t kStop = ~std::uint64_t{0};
    alignas(64) std::atomic<std::uint64_t> m_asked{0};
    alignas(64) std::atomic<std::uint64_t> m_answered{0};
    std::uint64_t m_next = 0;
    std::thread m_server;
};
