#pragma once
// The values a scene or script hands the catalogue: a text that may be missing (a placement
// given as null) and a parameter dictionary that may be absent.
//
// Why so: the events must carry a missing placement as a missing value, not as an empty text,
// and a C++ caller passing a null `const char*` gets a missing text instead of a crash.
// A dictionary read from JSON comes in key order (JSON objects keep no order of their own).
#include <optional>
#include <string>
#include <utility>

#include "platform/files/field_traits_fwd.h"
#include "platform/services/analytics_backends.h"

namespace sc {

struct OptionalText {
  std::optional<std::string> value;

  OptionalText() = default;
  OptionalText(std::nullopt_t) {}
  OptionalText(std::string text) : value(std::move(text)) {}
  OptionalText(const char* text) {
    if (text != nullptr) value = text;
  }

  // What the debug lines and once-only keys append: nothing for a missing text.
  const std::string& orEmpty() const;
  // The dictionary value: the text, or a missing value.
  AnalyticsValue ToValue() const;
};

struct OptionalParams {
  std::optional<AnalyticsParams> value;
  const AnalyticsParams* get() const { return value ? &*value : nullptr; }
};

// The dictionary most events carry: "placement" -> the text, or a missing value.
AnalyticsParams PlacementParams(const OptionalText& placement);

template <>
struct FieldTraits<OptionalText> {
  static std::string Describe() { return "a text or null"; }
  static void Load(OptionalText& v, const Json& j, ValueContext& ctx);
  static Json Save(const OptionalText& v, ReadContext&);
  static void Remap(OptionalText&, const HandleMap&) {}
};

template <>
struct FieldTraits<OptionalParams> {
  static std::string Describe() { return "an object of texts, integers and nulls, or null"; }
  static void Load(OptionalParams& v, const Json& j, ValueContext& ctx);
  static Json Save(const OptionalParams& v, ReadContext&);
  static void Remap(OptionalParams&, const HandleMap&) {}
};

}  // namespace sc
