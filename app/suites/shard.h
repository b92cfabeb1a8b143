#pragma once
// `--shard I/N`: N jobs share a suite or a sweep between them. Each case goes to the shard its
// name hashes to, so adding a case never moves the others from one shard to another.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sc {

struct Shard {
  uint64_t index = 0;  // 0 .. count-1
  uint64_t count = 1;
  bool Takes(std::string_view caseName) const;
};

// "I/N" with 0 <= I < N; nullopt (and the reason in `why`) when the text is not that.
std::optional<Shard> ParseShard(const std::string& text, std::string& why);

// FNV-1a, 64 bits: the same on every machine and build.
uint64_t StableHash(std::string_view text);

}  // namespace sc
