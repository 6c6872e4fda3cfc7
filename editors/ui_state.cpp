/*
 * Defines the one UiState that keys, editors and drawing share.
 */
#include "editors/ui_state.h"

UiState uiState;
