/*
 * Runs the quit prompt as one number: 0 closed, then Save, Don't Save and Cancel. enter opens it
 * on Save, hands Save and Don't Save back as actions for the caller, and closes on Cancel; the
 * arrow keys cycle the three choices.
 */
#include "editors/quit_prompt.h"

#include "render/layout.h"
#include "render/primitives.h"

QuitPrompt quitPrompt;

QuitAction QuitPrompt::enter() {
    switch (choice) {
        case ChoiceClosed: choice = ChoiceSave; return QuitAction::None;
        case ChoiceSave: return QuitAction::SaveAndQuit;
        case ChoiceDontSave: return QuitAction::Quit;
        // Reached by Cancel, which closes the prompt.
        default: choice = ChoiceClosed; return QuitAction::None;
    }
}

void QuitPrompt::choosePrevious() {
    --choice;
    // Moving up from Save would give 0, closed, so it wraps to Cancel.
    if (choice == ChoiceClosed) choice = ChoiceCancel;
}

void QuitPrompt::chooseNext() {
    ++choice;
    if (choice > ChoiceCancel) choice = ChoiceSave;
}

void QuitPrompt::draw() const {
    struct Choice {
        const char* text;
        int32_t x;
    };
    constexpr Choice choices[] = {{"Save", 98}, {"Don't Save", 225}, {"Cancel", 400}};

    setWhite();
    drawText(Font::Large, "Save Changes Before Quitting?", DescriptionOrigin.x, DescriptionOrigin.y);
    // Choices 1 to 3 index the labels at number - 1.
    for (int32_t number = ChoiceSave; number <= ChoiceCancel; ++number) {
        setTextColour(choice == number);
        drawText(Font::Large, choices[number - 1].text, choices[number - 1].x, 40);
    }
}
