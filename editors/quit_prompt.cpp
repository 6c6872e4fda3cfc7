#include "editors/quit_prompt.h"

#include "profile/profile_image.h"
#include "render/primitives.h"

#include <GL/glut.h>

#include <cstdlib>

QuitPrompt quitPrompt;

void QuitPrompt::enter() {
    switch (choice) {
        case ChoiceClosed: choice = ChoiceSave; break;
        case ChoiceSave:
            // A failed save has been reported; quitting now would lose the
            // edits, so the prompt stays for another try or "Don't Save".
            if (saveProfile()) std::exit(0);
            break;
        case ChoiceDontSave: std::exit(0);
        default: choice = ChoiceClosed; break;
    }
}

void QuitPrompt::choosePrevious() {
    --choice;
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
    drawText(LargeFont, "Save Changes Before Quitting?", 98, 95);
    for (int32_t number = ChoiceSave; number <= ChoiceCancel; ++number) {
        setTextColour(choice == number);
        drawText(LargeFont, choices[number - 1].text, choices[number - 1].x, 40);
    }
}
