/*
 * Defines the single process-wide UiState, starting from the struct's member defaults.
 */
#include "app/ui_state.h"

UiState uiState;
