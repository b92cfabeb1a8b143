#include "suites/shard.h"

#include <charconv>

namespace sc {

namespace {

// A whole number of at most 9 digits (a shard count beyond that is surely a typing slip).
std::optional<uint64_t> Count(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

uint64_t StableHash(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

bool Shard::Takes(std::string_view caseName) const {
  return count <= 1 || StableHash(caseName) % count == index;
}

std::optional<Shard> ParseShard(const std::string& text, std::string& why) {
  size_t slash = text.find('/');
  std::optional<uint64_t> i, n;
  if (slash != std::string::npos) {
    i = Count(std::string_view(text).substr(0, slash));
    n = Count(std::string_view(text).substr(slash + 1));
  }
  if (!i || !n || *n == 0 || *i >= *n) {
    why = "--shard takes I/N, a share from 0 to N-1 of N (0/4 .. 3/4), not " + text;
    return std::nullopt;
  }
  return Shard{*i, *n};
}

}  // namespace sc
