/*
 * Runs a modal yes-or-no question: opening it resets the choice, keys, controller buttons or a
 * press then answer it, and drawing shows its current state. Input and drawing share the same
 * button rectangles, so what is seen is what can be pressed. Once answered it hides, and further
 * input gives None until it is opened again.
 */
#include "backends/sdl/quit_prompt.h"

#include "backends/sdl/overlay_draw.h"
#include "platform/ui.h"

namespace zv::desktop {

namespace {

void ring(engine::DrawList& list, Rect r, float t, Color c) {
    // The ring lies outside the rectangle. The top and bottom strips include the corners and the
    // sides do not, so no pixel is covered twice.
    addRect(list, {r.x - t, r.y - t, r.w + 2 * t, t}, c);
    addRect(list, {r.x - t, r.y + r.h, r.w + 2 * t, t}, c);
    addRect(list, {r.x - t, r.y, t, r.h}, c);
    addRect(list, {r.x + r.w, r.y, t, r.h}, c);
}

}  // namespace

Rect QuitPrompt::box() const {
    // The taller box makes room for the detail line, which ends 290 below the top; the buttons
    // then start at 540 - 190 = 350.
    const float w = detail_.empty() ? 900 : 1300, h = detail_.empty() ? 440 : 540;
    return {(kCanvasWidth - w) / 2, (kCanvasHeight - h) / 2, w, h};
}

Rect QuitPrompt::yesButton() const {
    const Rect b = box();
    // Each button stays 90 from the middle. In the 900 wide box YES spans 40 to 360 and NO spans
    // 540 to 860.
    return {b.x + b.w / 2 - 90 - 320, b.y + b.h - 190, 320, 130};
}

Rect QuitPrompt::noButton() const {
    const Rect b = box();
    return {b.x + b.w / 2 + 90, b.y + b.h - 190, 320, 130};
}

void QuitPrompt::open(std::string question, std::string detail, bool yesEnds) {
    showing_ = true;
    // An earlier choice must not carry over, or Enter could confirm a new question at once.
    yes_ = false;
    yesEnds_ = yesEnds;
    question_ = std::move(question);
    detail_ = std::move(detail);
}

QuitPrompt::Answer QuitPrompt::answer(bool quit) {
    // Hidden before the answer is returned, so one question is answered once.
    showing_ = false;
    return quit ? Answer::Yes : Answer::No;
}

QuitPrompt::Answer QuitPrompt::keyDown(SDL_Keycode key) {
    if (!showing_) return Answer::None;
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_n:
            return answer(false);
        case SDLK_y:
            return answer(true);
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return answer(yes_);
        case SDLK_LEFT:
        case SDLK_RIGHT:
        case SDLK_UP:
        case SDLK_DOWN:
        case SDLK_TAB:
            // With two buttons, any direction simply switches to the other one.
            yes_ = !yes_;
            return Answer::None;
        default:
            return Answer::None;
    }
}

QuitPrompt::Answer QuitPrompt::padButton(SDL_GameControllerButton button) {
    if (!showing_) return Answer::None;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return answer(yes_);
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
            return answer(false);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            yes_ = !yes_;
            return Answer::None;
        default:
            return Answer::None;
    }
}

// Takes canvas coordinates, not output pixels. A press outside both buttons leaves the prompt
// open, and the highlighted choice plays no part.
QuitPrompt::Answer QuitPrompt::pointerDown(Vec2 canvas) {
    if (!showing_) return Answer::None;
    if (yesButton().contains(canvas)) return answer(true);
    if (noButton().contains(canvas)) return answer(false);
    return Answer::None;
}

void QuitPrompt::draw(engine::DrawList& list, const engine::Font* font) const {
    if (!showing_) return;
    // Dims the list's shown area, which may reach beyond the canvas.
    addRect(list, list.shown, Color{0.02f, 0.02f, 0.08f, 0.7f});
    const Rect b = box();
    addRect(list, b, Color::rgb(30, 34, 86));
    ring(list, b, 6, Color::rgb(255, 214, 90));
    addText(list, font, question_, {b.x, b.y + 50, b.w, 150}, 110, TextAlign::MiddleCenter,
            Color::rgb(255, 255, 255));
    if (!detail_.empty())
        addText(list, font, detail_, {b.x + 40, b.y + 200, b.w - 80, 90}, 42,
                TextAlign::MiddleCenter, Color::rgb(255, 214, 90));
    const Rect yes = yesButton(), no = noButton();
    addRect(list, yes, yesEnds_ ? Color::rgb(200, 60, 70) : Color::rgb(60, 170, 90));
    addRect(list, no, yesEnds_ ? Color::rgb(60, 170, 90) : Color::rgb(70, 110, 200));
    addText(list, font, "YES", yes, 64, TextAlign::MiddleCenter, Color::rgb(255, 255, 255));
    addText(list, font, "NO", no, 64, TextAlign::MiddleCenter, Color::rgb(255, 255, 255));
    // Marks what Enter, Space or the controller's A would answer.
    ring(list, yes_ ? yes : no, 8, Color::rgb(255, 255, 255));
}

}  // namespace zv::desktop
