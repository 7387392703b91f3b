#pragma once
// A question with YES and NO over the game: "Quit?", what Escape (or a controller's B) asks
// when there is nothing left to go back from, so that no key leaves the game by surprise;
// and whether the game may remind the player to come back. NO is chosen first; Escape
// answers NO.

#include <SDL.h>

#include <string>

#include "engine/draw_list.h"
#include "engine/font.h"
#include "platform/math.h"

namespace zv::desktop {

class QuitPrompt {
  public:
    enum class Answer { None, No, Yes };

    // `detail`, when given, is a smaller line under the question. YES is red where it ends
    // something (quitting), green where it only says yes.
    void open(std::string question = "Quit?", std::string detail = "", bool yesEnds = true);
    bool showing() const { return showing_; }
    bool yesChosen() const { return yes_; }

    // Input while showing; each returns the answer it gave, if any.
    Answer keyDown(SDL_Keycode key);
    Answer padButton(SDL_GameControllerButton button);
    Answer pointerDown(Vec2 canvas);

    // Draws the prompt over the frame (nothing when not showing).
    void draw(engine::DrawList& list, const engine::Font* font) const;

    Rect yesButton() const;
    Rect noButton() const;

  private:
    Answer answer(bool quit);
    Rect box() const;

    bool showing_ = false;
    bool yes_ = false;
    std::string question_, detail_;
    bool yesEnds_ = true;
};

}  // namespace zv::desktop
