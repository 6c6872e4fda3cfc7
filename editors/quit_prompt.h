// The exit prompt: "Save Changes Before Quitting?" with Save, Don't Save
// and Cancel.
#pragma once

#include <cstdint>

constexpr int32_t ChoiceClosed = 0;
constexpr int32_t ChoiceSave = 1;
constexpr int32_t ChoiceDontSave = 2;
constexpr int32_t ChoiceCancel = 3;

enum class QuitAction { None, SaveAndQuit, Quit };

struct QuitPrompt {
    int32_t choice = ChoiceClosed;

    bool isOpen() const { return choice != ChoiceClosed; }
    // Opens the prompt, or carries out the selected choice: Cancel closes
    // it; Save and Don't Save are for the shell to carry out, since they
    // end the program (a save that fails keeps it running at "Save").
    QuitAction enter();
    void choosePrevious();
    void chooseNext();
    // Escape: closes the prompt, as Cancel does.
    void cancel() { choice = ChoiceClosed; }
    void draw() const;
};

extern QuitPrompt quitPrompt;
