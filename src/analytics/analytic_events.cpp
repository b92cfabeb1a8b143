/*
 * Keeps one catalogue alive across scene loads, passes events to the two back-ends and polls a
 * flag for remote configuration. Send checks that both services exist, then SocialSend and
 * EngineSend each decide whether their half goes out: the first needs an initialised SDK, the
 * second must be outside the editor. Services are looked up in the scene on each call instead of
 * being cached, and a missing one throws SceneFault.
 */
#include "analytics/analytic_events.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/analytics_backends.h"
#include "platform/services/settings.h"

namespace sc {

Ref<AnalyticEvents> AnalyticEvents::Instance(const Scene& scene) {
  return scene.GetStatic<AnalyticEvents>();
}

void AnalyticEvents::Awake() {
  Ref<AnalyticEvents> live = Instance(scene());
  if (live && live.get() != this) {
    // Destroys the whole game object, so other components sharing it with a duplicate catalogue go
    // too.
    scene().Destroy(gameObject());
  } else {
    // From here Instance finds this catalogue, which is how a later one recognises itself as the
    // duplicate.
    scene().SetStatic(this);
    scene().DontDestroyOnLoad(gameObject());
  }
  // The duplicate asks too: the SDK shrugs off a second request.
  social().Init();
}

// ---- Services

SocialSdk& AnalyticEvents::social() const {
  SocialSdk* s = scene().Service<SocialSdk>();
  if (s == nullptr) throw SceneFault("no social SDK was provided to the scene");
  return *s;
}

EngineAnalytics& AnalyticEvents::engine() const {
  EngineAnalytics* e = scene().Service<EngineAnalytics>();
  if (e == nullptr) throw SceneFault("no engine analytics was provided to the scene");
  return *e;
}

SettingsStore& AnalyticEvents::store() const {
  SettingsStore* s = scene().Service<SettingsStore>();
  if (s == nullptr) throw SceneFault("no settings store was provided to the scene");
  return *s;
}

bool AnalyticEvents::inEditor() const {
  return scene().settings().isEditor;
}

// ---- Sending

void AnalyticEvents::TrackEvent(const std::string& eventName, const AnalyticsParams* eventParam) {
  // Looked up before the null test, so a missing SDK faults even when there is no dictionary to
  // send.
  SocialSdk& sdk = social();
  if (eventParam != nullptr && sdk.IsInitialized()) sdk.LogAppEvent(eventName, eventParam);
}

void AnalyticEvents::AnalyticCustomEvent(const std::string& eventName,
                                         const AnalyticsParams* eventParam) {
  EngineSend(eventName, eventParam);
}

void AnalyticEvents::AnalyticSimpleEvent(const std::string& eventName) {
  EngineSend(eventName, nullptr);
}

void AnalyticEvents::SocialSend(const std::string& name, const AnalyticsParams* params) {
  // TrackEvent drops a null dictionary, so events without parameters must take the direct path
  // below.
  if (params != nullptr) return TrackEvent(name, params);
  SocialSdk& sdk = social();
  if (sdk.IsInitialized()) sdk.LogAppEvent(name, nullptr);
}

void AnalyticEvents::EngineSend(const std::string& name, const AnalyticsParams* params) {
  EngineAnalytics& analytics = engine();
  // engine() has already run by now, so a missing service shows up in the editor as well.
  if (!inEditor()) analytics.CustomEvent(name, params);
}

void AnalyticEvents::Send(const std::string& socialName, const AnalyticsParams* socialParams,
                          const std::string& engineName, const AnalyticsParams* engineParams) {
  // Both back-ends first: a missing one must not leave the event half sent.
  social();
  // The results of these two calls are ignored; they are made for the exception they may throw.
  engine();
  SocialSend(socialName, socialParams);
  EngineSend(engineName, engineParams);
}

// ---- Cloud analytics: nothing behind it yet

void AnalyticEvents::CloudLogEvent(const std::string&) {}
void AnalyticEvents::CloudLogEvent(const std::string&, const std::string&, const std::string&) {}
void AnalyticEvents::CloudLogEvent(const std::string&, const std::string&, int) {}

Routine AnalyticEvents::InitializeRemoteConfig() {
  return WaitForCloud(Ref<AnalyticEvents>(this));
}

// Static, with self taken by value: the coroutine frame holds its own copy of the reference and
// does not rely on an implicit this across waits.
Routine AnalyticEvents::WaitForCloud(Ref<AnalyticEvents> self) {
  for (;;) {
    // Tested before the first wait, so a flag already set logs once and ends the routine without
    // suspending.
    const bool ready = self->_isCloudInitialized;
    self->scene().log().Debug(std::string("_isCloudInitialized    ") + (ready ? "True" : "False"));
    if (ready) co_return;
    co_await Wait(0.1);
  }
}

}  // namespace sc
