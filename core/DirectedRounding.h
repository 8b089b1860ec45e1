#pragma once

#include <cstdint>

// The rounding of the x87 unit on the calling thread: its control word's
// rounding field (bits 10 and 11). Only the x87 arithmetic of Extended obeys
// it; SSE arithmetic (float, double) keeps its own.
enum class Rounding : std::uint16_t {
  kNearest = 0x0000,
  kDown = 0x0400,  // towards -infinity
  kUp = 0x0800,    // towards +infinity
};

namespace directed_rounding_detail {

inline constexpr std::uint16_t kRoundingField = 0x0c00;

inline std::uint16_t ControlWord() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word) : : "memory");
  return word;
}

// The memory clobber keeps every load and store of Extended values on its
// side of the change; the translation units that round in a direction are
// built with -frounding-math, so that no constant is folded and no value
// computed as if rounded to nearest.
inline void SetControlWord(std::uint16_t word) {
  asm volatile("fldcw %0" : : "m"(word) : "memory");
}

}  // namespace directed_rounding_detail

inline Rounding CurrentRounding() {
  return static_cast<Rounding>(directed_rounding_detail::ControlWord() &
                               directed_rounding_detail::kRoundingField);
}

// Sets the rounding of the calling thread while it lives, and gives back the
// whole control word it found on every way out: the end of a scope, a fault
// or a cancel passing through. Each thread of a pass makes its own: the
// control word belongs to one thread.
class ScopedRounding {
 public:
  explicit ScopedRounding(Rounding rounding) : saved_(directed_rounding_detail::ControlWord()) {
    directed_rounding_detail::SetControlWord(
        static_cast<std::uint16_t>((saved_ & ~directed_rounding_detail::kRoundingField) |
                                   static_cast<std::uint16_t>(rounding)));
  }
  ~ScopedRounding() { directed_rounding_detail::SetControlWord(saved_); }

  ScopedRounding(const ScopedRounding&) = delete;
  ScopedRounding& operator=(const ScopedRounding&) = delete;

 private:
  std::uint16_t saved_;
};

// Keeps `value` from being computed after the next change of rounding: it
// has to be in memory here. For results that stay in registers across the
// end of a ScopedRounding.
inline void Settle(long double& value) { asm volatile("" : "+m"(value) : : "memory"); }
