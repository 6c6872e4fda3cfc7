// The display callback: the whole screen, drawn from the records.
#pragma once

void drawFrame();
