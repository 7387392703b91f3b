#pragma once
// The tweening package: punch scale, move to, move add, move by, rotate by and
// shake position, driven by named parameters.
//
//   "time" seconds, "delay" seconds (before every run), "easeType" (linear,
//   easeOutExpo = the default, easeOutBack, easeInOutBack, ...; unknown names fall back
//   to the default), "loopType" (none, loop, pingPong; matched without case).

#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace zv {

class TweenValue {
  public:
    TweenValue(int v) : number_(v) {}                                  // NOLINT
    TweenValue(float v) : number_(v) {}                                // NOLINT
    TweenValue(double v) : number_(v) {}                               // NOLINT
    TweenValue(Vec3 v) : vector_(v), isVector_(true) {}                // NOLINT
    TweenValue(const char* v) : text_(v), isText_(true) {}             // NOLINT
    TweenValue(std::string v) : text_(std::move(v)), isText_(true) {}  // NOLINT
    bool isNumber() const { return !isVector_ && !isText_; }
    bool isVector() const { return isVector_; }
    bool isText() const { return isText_; }
    double number() const { return number_; }
    Vec3 vector() const { return vector_; }
    const std::string& text() const { return text_; }

  private:
    double number_ = 0;
    Vec3 vector_;
    std::string text_;
    bool isVector_ = false;
    bool isText_ = false;
};

using TweenParams = std::vector<std::pair<std::string, TweenValue>>;

namespace Tween {
void punchScale(Obj target, const TweenParams& params);
void moveTo(Obj target, const TweenParams& params);
void moveAdd(Obj target, const TweenParams& params);
void moveBy(Obj target, const TweenParams& params);
void rotateBy(Obj target, const TweenParams& params);
// Moves the object around its position by up to `amount` for `time` s, then puts it back.
void shakePosition(Obj target, Vec3 amount, float time);
// A list the tweening package keeps for its callers: filled and handed straight back to one
// of the moves above, it makes a tween without allocating (a tween on every kill).
TweenParams& reusedParams();
// Whether the object carries a tween, and its running flag.
bool has(Obj target);
void setRunning(Obj target, bool running);
}  // namespace Tween

}  // namespace zv
