/*
 * Converts optional texts and parameter dictionaries to and from JSON for the analytics calls. A
 * missing value stays distinct from an empty text: JSON null loads as nullopt or monostate and is
 * saved as null again. Input of the wrong kind is reported through the ValueContext and leaves the
 * target as it was.
 */
#include "analytics/analytics_values.h"

#include <cstdint>
#include <limits>
#include <variant>

#include "platform/files/field_traits.h"

namespace sc {

namespace {

// orEmpty returns a reference, so the empty text has to outlive the call.
const std::string kEmpty;

bool LoadValue(AnalyticsValue& out, const Json& j) {
  if (j.is_null()) {
    out = std::monostate{};
  } else if (j.is_string()) {
    out = j.get<std::string>();
  } else if (j.is_number_unsigned()) {
    // Unsigned numbers are tested before plain integers because is_number_integer is true for them
    // as well. Values are held as int64_t, so 9223372036854775808 and above is refused instead of
    // turning negative.
    uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = static_cast<int64_t>(u);
  } else if (j.is_number_integer()) {
    out = j.get<int64_t>();
  } else {
    return false;
  }
  return true;
}

Json SaveValue(const AnalyticsValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<int64_t>(&v)) return *i;
  return nullptr;
}

}  // namespace

const std::string& OptionalText::orEmpty() const {
  return value ? *value : kEmpty;
}

AnalyticsValue OptionalText::ToValue() const {
  if (value) return *value;
  return std::monostate{};
}

AnalyticsParams PlacementParams(const OptionalText& placement) {
  return AnalyticsParams{{"placement", placement.ToValue()}};
}

void FieldTraits<OptionalText>::Load(OptionalText& v, const Json& j, ValueContext& ctx) {
  if (j.is_null()) {
    v = std::nullopt;
  } else if (j.is_string()) {
    v = j.get<std::string>();
  } else {
    ctx.Error("expected a text or null, found " + j.dump());
  }
}

Json FieldTraits<OptionalText>::Save(const OptionalText& v, ReadContext&) {
  return v.value ? Json(*v.value) : Json(nullptr);
}

void FieldTraits<OptionalParams>::Load(OptionalParams& v, const Json& j, ValueContext& ctx) {
  if (j.is_null()) {
    v.value.reset();
    return;
  }
  if (!j.is_object()) return ctx.Error("expected " + Describe() + ", found " + j.dump());
  // Filled aside and moved into v only at the end, so a bad entry half-way leaves no partial
  // dictionary.
  AnalyticsParams params;
  for (auto it = j.begin(); it != j.end(); ++it) {
    AnalyticsValue value;
    if (!LoadValue(value, it.value())) {
      PathScope scope(ctx, it.key());
      ctx.Error("expected a text, an integer or null, found " + it.value().dump());
      return;
    }
    params.Set(it.key(), std::move(value));
  }
  v.value = std::move(params);
}

Json FieldTraits<OptionalParams>::Save(const OptionalParams& v, ReadContext&) {
  if (!v.value) return nullptr;
  Json out = Json::object();
  for (const auto& [key, value] : *v.value) out[key] = SaveValue(value);
  return out;
}

}  // namespace sc
