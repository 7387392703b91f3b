#pragma once
// "Quit?" with YES and NO: what Escape (or a controller's B) asks when there is nothing
// left to go back from, so that no key leaves the game by surprise. NO is chosen first;
// Escape again answers NO.

#include <SDL.h>

#include "engine/draw_list.h"
#include "engine/font.h"
#include "platform/math.h"

namespace zv::desktop {

class QuitPrompt {
  public:
    enum class Answer { None, Stay, Quit };

    void open();
    bool showing() const { return showing_; }
    bool yesChosen() const { return yes_; }

    // Input while showing; each returns the answer it gave, if any.
    Answer keyDown(SDL_Keycode key);
    Answer padButton(SDL_GameControllerButton button);
    Answer pointerDown(Vec2 canvas);

    // Draws the prompt over the frame (nothing when not showing).
    void draw(engine::DrawList& list, const engine::Font* font) const;

    static Rect yesButton();
    static Rect noButton();

  private:
    Answer answer(bool quit);

    bool showing_ = false;
    bool yes_ = false;
};

}  // namespace zv::desktop
