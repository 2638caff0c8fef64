/*
 * Forwards each static call to the clock of whichever engine is current at that moment, looked up
 * anew every time, so nothing is held across a change of engine. Without an engine the getters
 * return a fixed fallback and the setters do nothing.
 */
#include "platform/time/Time.h"

#include "platform/object/Engine.h"

namespace engine {

namespace {
Clock* CurrentClock() {
    Engine* e = Engine::Current();
    return e ? &e->clock() : nullptr;
}
}  // namespace

float Time::deltaTime() { return CurrentClock() ? CurrentClock()->deltaTime() : 0.0f; }
float Time::unscaledDeltaTime() { return CurrentClock() ? CurrentClock()->unscaledDeltaTime() : 0.0f; }
float Time::time() { return CurrentClock() ? static_cast<float>(CurrentClock()->time()) : 0.0f; }
float Time::realtimeSinceStartup() {
    return CurrentClock() ? static_cast<float>(CurrentClock()->unscaledTime()) : 0.0f;
}
float Time::timeScale() { return CurrentClock() ? CurrentClock()->timeScale() : 0.0f; }
void Time::SetTimeScale(float scale) {
    if (Clock* c = CurrentClock()) c->SetTimeScale(scale);
}
int Time::frameCount() { return CurrentClock() ? CurrentClock()->frameCount() : 0; }
// The one getter whose fallback is not 0: without an engine it reads as no frame limit.
int Time::targetFrameRate() { return CurrentClock() ? CurrentClock()->targetFrameRate() : -1; }
void Time::SetTargetFrameRate(int fps) {
    if (Clock* c = CurrentClock()) c->SetTargetFrameRate(fps);
}

}  // namespace engine
