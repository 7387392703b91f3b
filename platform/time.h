#pragma once
// Game time, kept by the engine's frame loop.

namespace zv::Time {

float deltaTime();          // scaled seconds since the previous frame
float unscaledDeltaTime();  // real seconds since the previous frame
float time();               // scaled seconds since start
float unscaledTime();
float timeScale();
void setTimeScale(float scale);
float fixedDeltaTime();
void setFixedDeltaTime(float step);
int frameCount();

}  // namespace zv::Time
