#pragma once
// What the window draws over the game while it tells the player something: the notice in
// front, and the wait for the reachability probe's answer.

#include "backends/common/notices.h"
#include "engine/draw_list.h"
#include "engine/font.h"

namespace zv::desktop {

// The notice in front: a strip near the bottom that fades out over its last half second, or,
// for one after which the game leaves, a panel over the dimmed screen.
void drawNotice(engine::DrawList& list, const engine::Font* font, const Notices& notices);
// "checking connection" and a turning square in the bottom right corner, `waited` s in.
void drawWaiting(engine::DrawList& list, const engine::Font* font, double waited);

}  // namespace zv::desktop
