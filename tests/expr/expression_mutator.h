// Seeded random expression texts for the fuzz loops: random bytes drawn from
// an alphabet of the bytes that matter, and small edits of valid expressions.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace rt {

class ExpressionMutator {
 public:
  // `alphabet` is weighted against plain bytes: one byte in four is any byte.
  ExpressionMutator(uint32_t seed, std::string_view alphabet) : rng_(seed), alphabet_(alphabet) {}

  size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  char RandomByte() {
    return Below(4) == 0 ? static_cast<char>(Below(256)) : alphabet_[Below(alphabet_.size())];
  }
  std::string RandomText() {
    std::string s(Below(48), ' ');
    for (char& ch : s) ch = RandomByte();
    return s;
  }
  // One to four inserts, deletes, replacements or repeated tails.
  std::string Mutate(std::string s) {
    for (size_t edits = 1 + Below(4); edits > 0; edits--) {
      const size_t at = Below(s.size() + 1);
      switch (Below(4)) {
        case 0:
          s.insert(at, 1, RandomByte());
          break;
        case 1:
          if (at < s.size()) s.erase(at, 1);
          break;
        case 2:
          if (at < s.size()) s[at] = RandomByte();
          break;
        default:
          s.insert(at, s.substr(Below(s.size() + 1)));  // repeat a tail
          break;
      }
    }
    return s;
  }

 private:
  std::mt19937 rng_;
  std::string_view alphabet_;
};

// An exact-size heap copy, so that reading past the text trips the sanitizer.
inline std::unique_ptr<char[]> ExactCopy(const std::string& input) {
  std::unique_ptr<char[]> bytes(new char[input.size()]);
  std::copy(input.begin(), input.end(), bytes.get());
  return bytes;
}

}  // namespace rt
