// Opens one message box the way the editor does. Exits 0 once the box has
// been shown and dismissed, 1 at once when no box can be shown here (no
// display, or no fonts for the box), with SDL's reason on stderr.
//   message_box_check
#include "app/message_box.h"

int main() { return showMessageBox("Vellomar message box check", "A message box can be shown here.") ? 0 : 1; }
