// What every fuzz target shares: a verdict that keeps the first failure, and
// the entry point that turns a failure into the fuzzer's crash. Each target's
// check lives in a header of its own, so that the tests replay the corpus
// through the very same check.
#ifndef TABULON_FUZZ_CHECK_H_
#define TABULON_FUZZ_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tabulon::fuzz {

inline std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

class Verdict {
 public:
  // Keeps the first failure only: later ones usually follow from it.
  void Expect(bool ok, std::string_view what, std::string_view subject = {}) {
    if (ok || !failure_.empty()) return;
    failure_ = std::string(what);
    if (!subject.empty()) failure_ += " (bytes " + Hex(subject) + ")";
  }
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }

 private:
  std::string failure_;
};

}  // namespace tabulon::fuzz

// The libFuzzer entry point over a check that returns "" or a failure.
#define TABULON_FUZZ_TARGET(check)                                          \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,           \
                                        std::size_t size) {                 \
    const std::string failure =                                             \
        check(std::string_view(reinterpret_cast<const char*>(data), size)); \
    if (!failure.empty()) {                                                 \
      std::fprintf(stderr, "%s\n", failure.c_str());                        \
      std::abort();                                                         \
    }                                                                       \
    return 0;                                                               \
  }

#endif  // TABULON_FUZZ_CHECK_H_
