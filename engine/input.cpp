// The input a backend hands the engine each frame, and the scripts' view of it.

#include "engine/input.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"
#include "platform/input.h"

namespace zv::engine {

// Keys wait in keysPending_ until beginFrame(), so one arriving in the middle of a frame is first
// seen by wentDown() in the next.
void InputState::keyDown(std::string name) {
    keysPending_.push_back(std::move(name));
}

void InputState::beginFrame() {
    keysThisFrame_ = std::move(keysPending_);
    // A moved-from vector has unspecified contents, so it is emptied before new keys are added.
    keysPending_.clear();
}

bool InputState::wentDown(std::string_view name) const {
    for (auto& k : keysThisFrame_)
        if (k.size() == name.size() &&
            std::equal(k.begin(), k.end(), name.begin(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return true;
    return false;
}

void InputState::pointerDown(Vec2 canvas) {
    pointerEvents_.push_back({PointerEvent::Down, canvas});
}
void InputState::pointerMove(Vec2 canvas) {
    pointerEvents_.push_back({PointerEvent::Move, canvas});
}
void InputState::pointerUp(Vec2 canvas) {
    pointerEvents_.push_back({PointerEvent::Up, canvas});
}
void InputState::wheel(float notches) {
    // The position stays at its default, so a wheel event does not say where the pointer was.
    pointerEvents_.push_back({PointerEvent::Wheel, {}, notches});
}

}  // namespace zv::engine

namespace zv::Input {
int touchCount() {
    return engine::Engine::current().input().touchCount();
}
bool getKeyDown(std::string_view key) {
    return engine::Engine::current().input().wentDown(key);
}
const std::vector<std::string>& keysDown() {
    return engine::Engine::current().input().keysThisFrame();
}
bool touchInput() {
    return engine::Engine::current().input().touchInput();
}
}  // namespace zv::Input
